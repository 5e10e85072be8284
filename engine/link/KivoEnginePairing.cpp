// Pairing and unpairing a chair's key, waiting for a key that connects in by
// itself, and restarting the chair in its own mode or in firmware-upgrade
// mode.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/devices/RecentDevicesModel.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoBluetoothConnection.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QBluetoothAddress>
#include <QDebug>

namespace {

constexpr int Bluetooth = KivoComms::KivoWheelchair::Bluetooth;

QDebug operator<<(QDebug debug, const KivoComms::KivoWheelchair& chair)
{
    return debug << QStringLiteral("%1 (%2)").arg(QString::fromStdString(chair.name),
                                                  QString::fromStdString(chair.address));
}

// The address in the radio's own form (upper case); empty when it is none.
QString canonicalAddress(const QString& text)
{
    const QBluetoothAddress address(text.trimmed());
    return address.isNull() ? QString() : address.toString();
}

} // namespace

bool KivoEngine::pair(const KivoComms::KivoWheelchair& chair)
{
    // The link that was current stays as it is: only the engine lets go of it.
    setConnection(m_link.transportManager ? m_link.transportManager->getConnection(chair) : nullptr);
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::pair", 2500) << "pairing with " << chair;
    auto* bluetooth = dynamic_cast<KivoComms::KivoBluetoothConnection*>(connection().get());
    if (!bluetooth || !bluetooth->pair())
        setTaskErrorCode(EngineError::FailedToPair);
    return taskSucceeded();
}

bool KivoEngine::unpair(const KivoComms::KivoWheelchair& chair)
{
    setConnection(m_link.transportManager ? m_link.transportManager->getConnection(chair) : nullptr);
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::unpair", 2510) << "removing pairing with " << chair;
    auto* bluetooth = dynamic_cast<KivoComms::KivoBluetoothConnection*>(connection().get());
    if (!bluetooth || !bluetooth->unpair())
        setTaskErrorCode(EngineError::FailedToUnPair);
    return taskSucceeded();
}

bool KivoEngine::repairDevice(const QString& macAddress)
{
    startGenericProgress();
    const KivoComms::KivoWheelchair chair = chairForAddress(macAddress);
    if (chair.name.empty()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::repairDevice", 2520)
                                       << "could not find a chair based on the mac address provided";
        setTaskFailed();
        return false;
    }
    if (!m_recentDevices || !m_recentDevices->repair(chair))
        setTaskErrorCode(EngineError::GenericOperationError);
    return taskSucceeded();
}

bool KivoEngine::listen(const QString& macAddress)
{
    KivoComms::KivoWheelchair expected;
    expected.transport = Bluetooth;
    if (!macAddress.trimmed().isEmpty()) {
        const QString address = canonicalAddress(macAddress);
        if (address.isEmpty()) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2530) << "not a Bluetooth address:"
                                             << macAddress;
            setTaskFailed();
            return false;
        }
        expected = chairForAddress(address);
        expected.address = address.toStdString();
        expected.transport = Bluetooth;
    }
    return listen(expected);
}

bool KivoEngine::listen(const KivoComms::KivoWheelchair& chair)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::listen", 2540) << "listen";
    KivoComms::KivoWheelchair expected = chair;
    if (!expected.address.empty()) {
        const QString address = canonicalAddress(QString::fromStdString(expected.address));
        if (address.isEmpty() || expected.transport != Bluetooth) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2545) << "cannot listen for" << chair;
            setTaskFailed();
            return false;
        }
        expected.address = address.toStdString();
    } else if (cliMode()) {
        // Any key could be taken, and nobody is there to tell whether it is
        // the chair meant.
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2550)
                                         << "refusing to listen for any chair in command-line mode";
        setTaskFailed();
        return false;
    }
    if (!m_link.transportManager || !m_link.transportManager->listen(Bluetooth, incomingConnectionHandler(expected))) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2555) << "the transport manager refused";
        setTaskFailed();
        return false;
    }
    startListening(expected);
    return taskSucceeded();
}

void KivoEngine::startListening(const KivoComms::KivoWheelchair& expected)
{
    // Held for the manager's filter only: this link is never connected.
    m_listenAwaited = expected.address.empty() ? nullptr : m_link.transportManager->getConnection(expected);
}

bool KivoEngine::listenStop()
{
    m_listenAwaited.reset();
    if (!m_link.transportManager || !m_link.transportManager->stopListening(Bluetooth)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::listenStop", 2560) << "not listening";
        setTaskFailed();
        return false;
    }
    return taskSucceeded();
}

bool KivoEngine::reboot()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::reboot", 2570) << "reboot";
    try {
        // Without a chair there is no mode to keep: nothing is sent.
        if (!remoteSystem() || !connection()) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::reboot", 2574) << "no chair to reboot";
            setTaskErrorCode(EngineError::GenericOperationError);
            return false;
        }
        init_minimum();
        int mode = getMode();
        // A node that cannot run normal mode: the key's own mode is the one it is in.
        if (mode == 254) {
            const auto record = connectionRecord();
            mode = record && record->interfaceReply && record->interfaceReply->firmwareUpgradeMode ? 0 : 1;
        }
        if (mode != 0 && mode != 1) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::reboot", 2585) << "unknown mode" << mode;
            setTaskErrorCode(EngineError::GenericOperationError);
            return false;
        }
        init_reboot(mode);
        // The wait ends without a failure of its own; a chair that did not
        // come back fails here rather than in whatever the user does next.
        if (!isConnected()) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::reboot", 2592) << "the chair did not come back";
            setTaskErrorCode(EngineError::ConnectionLost);
            return false;
        }
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    return true;
}

bool KivoEngine::rebootInFirmwareUpgradeMode()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::rebootInFirmwareUpgradeMode", 2600)
                                      << "rebootInFirmwareUpgradeMode";
    try {
        climbFirmwareUpgradeLadder();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    return taskSucceeded();
}
