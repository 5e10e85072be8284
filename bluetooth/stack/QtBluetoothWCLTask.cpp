/*
 * Drives the Bluetooth kit for the rest of the program: requests come in as slots with a handle,
 * and results go out as signals. run() opens the manager, announces readiness and starts the name
 * poll; stop() undoes the registrations. Radio work such as inquiry, service discovery and pairing
 * is done here, while work on links is passed to m_linkOps, which also receives the events of the
 * clients and servers. Inquiry results feed both m_devices and m_pairingGate, and the gate then
 * decides which pairing requests are answered. Failures are emitted as error with the caller's
 * handle, or 0 where there is none.
 */
#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/stack/PairingPin.h"
#include "bluetooth/stack/TaskLinks.h"

#include "KivoCommon/LogCategories.h"

#include <QMetaType>

#include <algorithm>

using namespace KivoBluetooth;

namespace {

QBluetoothAddress addressFromText(const QString& text)
{
    // Text that does not parse as an address also ends up as the null address, so callers can test
    // for both cases with isNull().
    return text.isEmpty() ? QBluetoothAddress() : QBluetoothAddress(text);
}

} // namespace

QtBluetoothWCLTask::QtBluetoothWCLTask(BtStackSetup setup)
    : m_setup(setup.completed())
    , m_linkOps(std::make_unique<TaskLinks>(*this))
{
}

QtBluetoothWCLTask::~QtBluetoothWCLTask()
{
    // The links go before the manager is closed. If stop() has already run, this second call finds
    // no handles left to unregister.
    stop();
    // The manager is null when run() was never entered.
    if (m_manager) {
        m_manager->close();
        m_manager.reset();
    }
}

QBluetoothUuid QtBluetoothWCLTask::defaultServiceUuid()
{
    return QBluetoothUuid(QStringLiteral("{56E0B293-B704-41C9-A6D7-9712B6D4AE38}"));
}

QString QtBluetoothWCLTask::defaultServiceName()
{
    return QStringLiteral("KivoStudio");
}

QBluetooth::SecurityFlags QtBluetoothWCLTask::defaultSecurityFlags()
{
    // Used by the listen() overloads that take no flags.
    return QBluetooth::Authentication | QBluetooth::Encryption;
}

// Lifecycle -----------------------------------------------------------------

void QtBluetoothWCLTask::run()
{
    // A queued connection has to copy its arguments by type, and Qt drops the call when a type is
    // not registered. The registrations therefore come before the first signal of this method.
    qRegisterMetaType<QtBluetoothWCLError>("QtBluetoothWCLError");
    qRegisterMetaType<QBluetoothAddress>("QBluetoothAddress");
    qRegisterMetaType<QBluetoothServiceInfo>("QBluetoothServiceInfo");
    qRegisterMetaType<QBluetoothUuid>("QBluetoothUuid");
    qRegisterMetaType<QList<QBluetoothUuid>>("QList<QBluetoothUuid>");
    qRegisterMetaType<QBluetooth::SecurityFlags>("QBluetooth::SecurityFlags");

    m_manager = m_setup.kit->createManager();
    const int opened = m_manager->open();
    if (opened != BtOk) {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::run" << "WCL error:" << opened;
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::run" << "Unable to open bluetooth manager";
        // No link has handle 0, so this error belongs to the task as a whole. The operation is
        // Inquiry because isReportedFailure() accepts that one whatever the code is. The method
        // then carries on, so WCLTaskReady is emitted after a failed open too.
        emit error(0, QtBluetoothWCLError{opened, QtBluetoothWCLError::Inquiry});
    }
    m_manager->setEvents(this);

    if (logWcl().isDebugEnabled())
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::run" << "BT Stack: " << getBluetoothDriverName();

    // Created before WCLTaskReady but started after it, so the first poll comes a full interval
    // after the listeners were told.
    m_namePollTimer = m_setup.clock->createTimer(this, Clock::TimerKind::Repeating,
                                                 [this] { checkForRemoteKSKNameChanges(); });
    emit WCLTaskReady();
    m_namePollTimer->start(NamePollIntervalMs);
}

void QtBluetoothWCLTask::stop()
{
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::stop" << "stopping QtBluetoothWCLTask";
    m_radios.forget();
    // Detached before the links are taken down, so that manager events no longer reach the task
    // during the teardown.
    if (m_manager)
        m_manager->setEvents(nullptr);
    // clientHandles() returns its own list, so unregisterClient() can remove entries from the
    // registry while the loop runs.
    for (const uint handle : m_links.clientHandles())
        unregisterClient(handle);
    for (const uint handle : m_links.serverHandles())
        unregisterServer(handle);
    // Null when run() has not created it yet.
    if (m_namePollTimer)
        m_namePollTimer->stop();
}

// Radio ---------------------------------------------------------------------

BtRadio* QtBluetoothWCLTask::getRadio(uint handle)
{
    // Callers must check the result for null, but need not report it: the missing radio is logged
    // and emitted here under their handle. The error has code -1, so isReportedFailure() is false
    // for it.
    BtRadio* radio = m_radios.lookup(m_manager.get());
    if (!radio) {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::getRadio" << "no radios found";
        emit error(handle, QtBluetoothWCLError{QtBluetoothWCLError::RefusedByTask, QtBluetoothWCLError::NoRadio});
    }
    return radio;
}

QString QtBluetoothWCLTask::getBluetoothDriverName()
{
    // Asking for the name can itself emit the NoRadio error, with handle 0. "Unknown" stands both
    // for no radio and for a stack kind without a name here.
    BtRadio* radio = getRadio(0);
    if (!radio)
        return QStringLiteral("Unknown");
    switch (radio->stackKind()) {
    case BtStackKind::BlueSoleil:
        return QStringLiteral("BlueSoleil");
    case BtStackKind::Microsoft:
        return QStringLiteral("Microsoft");
    case BtStackKind::Toshiba:
        return QStringLiteral("Toshiba");
    case BtStackKind::Simulated:
        return QStringLiteral("Simulated");
    case BtStackKind::Other:
        break;
    }
    return QStringLiteral("Unknown");
}

bool QtBluetoothWCLTask::getLocalRadio(QBluetoothAddress& radioAddress, QString& radioName)
{
    BtRadio* radio = getRadio(0);
    // On false both out-parameters keep the values the caller gave them.
    if (!radio)
        return false;
    radio->getAddress(radioAddress);
    radio->getName(radioName);
    return true;
}

bool QtBluetoothWCLTask::gotRadio()
{
    // A false answer comes with the NoRadio error, because getRadio() emits it.
    return getRadio(0) != nullptr;
}

bool QtBluetoothWCLTask::checkLocalRadio(uint handle, BtRadio* radio, const QString& localRadioAddress)
{
    QBluetoothAddress own;
    radio->getAddress(own);
    // Compared as addresses and not as text, so upper and lower case hex digits match. Without the
    // null check below, an empty text would equal a radio address that was left null.
    const QBluetoothAddress given = addressFromText(localRadioAddress);
    // An empty text reads as the null address and never names a radio.
    if (!given.isNull() && given == own)
        return true;
    qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::checkLocalRadio" << "local radio with address"
                                  << localRadioAddress << "was not found" << handle;
    // Callers only have to return on false, since the mismatch is already reported here.
    emit error(handle,
               QtBluetoothWCLError{QtBluetoothWCLError::RefusedByTask, QtBluetoothWCLError::LocalRadioMismatch});
    return false;
}

// Registration --------------------------------------------------------------

void QtBluetoothWCLTask::registerClient(uint* handle)
{
    // Without a place to put the handle nobody could ever unregister the client, so none is
    // created.
    if (!handle)
        return;
    LinkRegistry::ClientLink link;
    link.client = m_setup.kit->createRfcommClient();
    // The client's events go to m_linkOps and not to the task, so unregisterClient() has to detach
    // them before the client is destroyed.
    link.client->setEvents(m_linkOps.get());
    // Each client gets its own attempt. With the task as context, a connect time-out is handled on
    // the task's thread.
    link.attempt = std::make_unique<ConnectAttempt>(*m_setup.clock, this);
    *handle = m_links.addClient(std::move(link));
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::registerClient" << "client registered with handle" << *handle;
}

void QtBluetoothWCLTask::registerServer(uint* handle)
{
    if (!handle)
        return;
    // Set up like a client, but without a ConnectAttempt, since a server does not connect out.
    LinkRegistry::ServerLink link;
    link.server = m_setup.kit->createRfcommServer();
    link.server->setEvents(m_linkOps.get());
    *handle = m_links.addServer(std::move(link));
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::registerServer" << "server registered with handle" << *handle;
}

void QtBluetoothWCLTask::unregisterClient(uint handle)
{
    // Taking the link out first makes the handle unknown at once. Unregistering it a second time,
    // or using a handle that never existed, ends here without an error.
    std::optional<LinkRegistry::ClientLink> link = m_links.takeClient(handle);
    if (!link)
        return;
    // Detached before the destruction below, so that closing the link cannot call back about a
    // handle that is no longer registered.
    link->client->setEvents(nullptr);
    // The kit closes an open link as it is destroyed, without a disconnected report.
    m_linkOps->linkDown(link->keepAwakeHeld);
    // Destroys the client and its connect attempt, with the timer, here and not at the end of the
    // scope, so the log line below is true when written.
    link.reset();
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::unregisterClient" << "client" << handle << "destroyed";
}

void QtBluetoothWCLTask::unregisterServer(uint handle)
{
    std::optional<LinkRegistry::ServerLink> link = m_links.takeServer(handle);
    if (!link)
        return;
    // The same order as in unregisterClient(): take out, detach, release the keep-awake, destroy.
    link->server->setEvents(nullptr);
    m_linkOps->linkDown(link->keepAwakeHeld);
    link.reset();
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::unregisterServer" << "server" << handle << "destroyed";
}

// Device values -------------------------------------------------------------

QBluetoothDeviceInfo QtBluetoothWCLTask::remoteDeviceInfo(BtRadio* radio, const QBluetoothAddress& device)
{
    QString name;
    quint32 classOfDevice = 0;
    // Without a radio the result still carries the address, with an empty name and class 0.
    if (radio) {
        radio->getRemoteName(device, name);
        radio->getRemoteClassOfDevice(device, classOfDevice);
    }
    return QBluetoothDeviceInfo(device, name, classOfDevice);
}

QBluetoothServiceInfo QtBluetoothWCLTask::toServiceInfo(const BtServiceRecord& record,
                                                        const QBluetoothDeviceInfo& device)
{
    // The channel is wrapped the way QBluetoothServiceInfo looks it up: a list of protocols, each
    // a list that starts with the protocol's UUID. Channel 5 becomes ((Rfcomm, 5)), from which
    // serverChannel() reads 5.
    QBluetoothServiceInfo::Sequence rfcomm;
    rfcomm << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::Rfcomm)) << QVariant::fromValue(int(record.channel));
    QBluetoothServiceInfo::Sequence protocols;
    protocols << QVariant::fromValue(rfcomm);

    QBluetoothServiceInfo info;
    info.setAttribute(QBluetoothServiceInfo::ProtocolDescriptorList, protocols);
    info.setServiceUuid(record.uuid);
    info.setServiceName(record.name);
    info.setDevice(device);
    return info;
}

void QtBluetoothWCLTask::cacheRemoteKSKIfNecessary(const QBluetoothAddress& device)
{
    if (m_devices.addIfAbsent(device))
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::cacheRemoteKSKIfNecessary" << "KSK not in cache, address"
                                    << "created for new device";
}

// Inquiry -------------------------------------------------------------------

void QtBluetoothWCLTask::doInquiry(uint handle, int timeout)
{
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::doInquiry" << "doing inquiry with length" << timeout << handle;
    BtRadio* radio = getRadio(handle);
    if (!radio)
        return;
    // The stack takes the length as a byte; a larger value is clamped, not wrapped.
    const int result = radio->discover(static_cast<quint8>(std::clamp(timeout, 0, 255)));
    // Success only means that the inquiry was started. Devices arrive through onDeviceFound() and
    // the end through onDiscoveringCompleted().
    if (result == BtOk)
        return;
    qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::doInquiry" << "WCL error:" << result << handle;
    qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::doInquiry" << "Unable to discover remote KSKs" << handle;
    // This path emits the error but not inquiryFinished, so a caller must watch both signals.
    emit error(handle, QtBluetoothWCLError{result, QtBluetoothWCLError::Inquiry});
}

void QtBluetoothWCLTask::onDiscoveringStarted(BtRadio*)
{
    // Both are emptied together, so devices from the previous inquiry lose their place in the list
    // and their leave to pair. Devices the user picked keep theirs, because an inquiry may start
    // while such a pairing is still running.
    m_devices.clearKnown();
    m_pairingGate.clearFound();
}

void QtBluetoothWCLTask::onDeviceFound(BtRadio* radio, const QBluetoothAddress& address)
{
    quint32 classOfDevice = 0;
    radio->getRemoteClassOfDevice(address, classOfDevice);
    // Only the bits in the mask are compared, so devices that differ in other bits still match. A
    // device that fails is not cached, not admitted by the pairing gate and not reported.
    if ((classOfDevice & DeviceClassMask) != AccessKeyDeviceClass)
        return;
    const QBluetoothDeviceInfo device = remoteDeviceInfo(radio, address);
    m_devices.addFound(address, device.name());
    // Done before the signal, so that a pairing started by its receiver already finds the device
    // allowed.
    m_pairingGate.allowFound(address);
    emit addRemoteKSK(address, device.name(), classOfDevice);
}

void QtBluetoothWCLTask::onDiscoveringCompleted(BtRadio*, int result)
{
    // A failed inquiry is only logged here. inquiryFinished follows either way, so whoever waits
    // for the end is released, but cannot tell a failure from an empty result.
    if (result != BtOk)
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::OnDiscoveryComplete" << "WCL error:" << result;
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnDiscoveryComplete" << "inquiry finished, found"
                                << m_devices.knownCount() << "devices";
    emit inquiryFinished();
}

// Service discovery ---------------------------------------------------------

void QtBluetoothWCLTask::doServiceDiscovery(uint handle, QString localRadioAddress, QString remoteKSKAddress)
{
    // The empty list asks for all services of the device.
    doServiceDiscovery(handle, localRadioAddress, remoteKSKAddress, {});
}

void QtBluetoothWCLTask::doServiceDiscovery(uint handle, QString localRadioAddress, QString remoteKSKAddress,
                                            QList<QBluetoothUuid> uuids)
{
    // The work sits in its own method because it can return early. This wrapper emits
    // serviceDiscoveryEnded on each of those paths, so a caller can rely on it as the end of its
    // request.
    runServiceDiscovery(handle, localRadioAddress, remoteKSKAddress, uuids);
    emit serviceDiscoveryEnded(handle);
}

void QtBluetoothWCLTask::runServiceDiscovery(uint handle, const QString& localRadioAddress,
                                             const QString& remoteKSKAddress, const QList<QBluetoothUuid>& uuids)
{
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "doing service discovery on remote device"
                                << handle;
    BtRadio* radio = getRadio(handle);
    if (!radio)
        return;
    // The local address is optional here: an empty one skips the check. In getPaired(), pair() and
    // unpair() an empty one fails it.
    if (!localRadioAddress.isEmpty() && !checkLocalRadio(handle, radio, localRadioAddress))
        return;
    const QBluetoothAddress remote = addressFromText(remoteKSKAddress);
    cacheRemoteKSKIfNecessary(remote);

    QVector<BtServiceRecord> records;
    if (uuids.isEmpty()) {
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "doing full service discovery" << handle;
        const int result = radio->enumerateServices(remote, std::nullopt, records);
        if (result != BtOk) {
            qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "WCL error:" << result << handle;
            emit error(handle, QtBluetoothWCLError{result, QtBluetoothWCLError::ServiceDiscovery});
        } else {
            qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "found" << records.size()
                                        << "service(s)" << handle;
            emitServices(radio, remote, records);
        }
    }
    // Runs only for a non-empty list, so a request does either the full discovery above or these
    // single lookups, never both.
    for (const QBluetoothUuid& uuid : uuids) {
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "doing service discovery for uuid"
                                    << uuid.toString() << handle;
        const int result = radio->enumerateServices(remote, uuid, records);
        if (result != BtOk) {
            qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "WCL error:" << result << handle;
            emit error(handle, QtBluetoothWCLError{result, QtBluetoothWCLError::ServiceDiscovery});
            // The first failure ends the lookups. With three UUIDs and a failure on the second,
            // the services of the first have already been emitted, the third is not asked for, and
            // both closing signals still follow.
            break;
        }
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "found service" << handle;
        emitServices(radio, remote, records);
    }
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::doServiceDiscovery" << "SDP finished" << handle;
    // Emitted once the radio and address checks have passed, even after a failed lookup. When
    // those checks fail, only serviceDiscoveryEnded comes.
    emit serviceDiscoveryFinished();
}

void QtBluetoothWCLTask::emitServices(BtRadio* radio, const QBluetoothAddress& device,
                                      const QVector<BtServiceRecord>& records)
{
    // The name and class are asked for again for each record, and a device with no matching record
    // emits nothing.
    for (const BtServiceRecord& record : records)
        emit serviceDiscovered(toServiceInfo(record, remoteDeviceInfo(radio, device)));
}

// Links ---------------------------------------------------------------------

void QtBluetoothWCLTask::connect(uint handle, QBluetoothAddress remoteKSKAddress, ushort rfCommServerChannel)
{
    // This and the following link slots only forward. Checks on the handle and error reports for
    // links belong in m_linkOps.
    m_linkOps->connect(handle, remoteKSKAddress, rfCommServerChannel);
}

void QtBluetoothWCLTask::disconnect(uint handle)
{
    m_linkOps->disconnect(handle);
}

void QtBluetoothWCLTask::sendData(uint handle, QByteArray data)
{
    m_linkOps->sendData(handle, data);
}

void QtBluetoothWCLTask::listen(uint handle, QBluetoothUuid uuid, QString serviceName, QBluetooth::SecurityFlags flags)
{
    m_linkOps->listen(handle, uuid, serviceName, flags);
}

void QtBluetoothWCLTask::listen(uint handle, QBluetoothUuid uuid, QString serviceName)
{
    // Each shorter overload fills in the defaults it lacks and goes straight to m_linkOps, so a
    // changed default takes effect in all of them.
    m_linkOps->listen(handle, uuid, serviceName, defaultSecurityFlags());
}

void QtBluetoothWCLTask::listen(uint handle, QBluetoothUuid uuid)
{
    m_linkOps->listen(handle, uuid, defaultServiceName(), defaultSecurityFlags());
}

void QtBluetoothWCLTask::listen(uint handle)
{
    m_linkOps->listen(handle, defaultServiceUuid(), defaultServiceName(), defaultSecurityFlags());
}

void QtBluetoothWCLTask::serverAddress(uint handle, QString* serverKSKAddress)
{
    m_linkOps->serverAddress(handle, serverKSKAddress);
}

void QtBluetoothWCLTask::serverPort(uint handle, int* port)
{
    m_linkOps->serverPort(handle, port);
}

// Pairing -------------------------------------------------------------------

void QtBluetoothWCLTask::getPaired(uint handle, QString localRadioAddress, QString remoteKSKAddress, bool* paired)
{
    bool ignored = false;
    // Lets the rest of the method write its answer without checking for a null pointer each time.
    bool& result = paired ? *paired : ignored;
    // Set before the first early return, so the caller reads false and not an old value when a
    // check fails.
    result = false;
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::getPaired" << "getting pairing status between"
                                << localRadioAddress << remoteKSKAddress << handle;
    BtRadio* radio = getRadio(handle);
    if (!radio || !checkLocalRadio(handle, radio, localRadioAddress))
        return;
    const QBluetoothAddress remote = addressFromText(remoteKSKAddress);
    // An unknown device is answered with false and no error, and the radio is not asked.
    if (!m_devices.isKnown(remote)) {
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::getPaired" << "device not found (assume unpaired)" << handle;
        return;
    }
    const int code = radio->getRemotePaired(remote, result);
    if (code != BtOk) {
        // The failed call may have written to result, so false is restored.
        result = false;
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::getPaired" << "device is not paired, aborting" << handle;
        emit error(handle, QtBluetoothWCLError{code, QtBluetoothWCLError::PairedQuery});
        return;
    }
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::getPaired" << (result ? "device paired" : "device unpaired")
                                << handle;
}

void QtBluetoothWCLTask::pair(uint handle, QString localRadioAddress, QString remoteKSKAddress)
{
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::pair" << "pairing devices" << handle;
    BtRadio* radio = getRadio(handle);
    if (!radio || !checkLocalRadio(handle, radio, localRadioAddress))
        return;
    const QBluetoothAddress remote = addressFromText(remoteKSKAddress);
    cacheRemoteKSKIfNecessary(remote);
    // The user picked this device: its pairing requests may be answered.
    m_pairingGate.allowPicked(remote);
    // Any existing pairing is dropped so that the new one starts afresh. The result is ignored,
    // because having nothing to remove is an ordinary case.
    radio->unpair(remote);
    // The gate was opened before this call because the radio's PIN or comparison request can
    // arrive while the pairing is under way, and would otherwise be refused.
    const int result = radio->pair(remote);
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::pair" << "call to Pair returned" << result << handle;
    if (result != BtOk) {
        // The permission is withdrawn at once when the call fails. After a success it stays until
        // onAuthenticationCompleted() removes it.
        m_pairingGate.pairingEnded(remote);
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::pair" << "WCL error:" << result << handle;
        emit error(handle, QtBluetoothWCLError{result, QtBluetoothWCLError::Pair});
        return;
    }
    // No signal is emitted here. pairingFinished comes from onAuthenticationCompleted().
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::pair" << "pairing succeeded" << handle;
}

void QtBluetoothWCLTask::unpair(uint handle, QString localRadioAddress, QString remoteKSKAddress)
{
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::unpair" << "unpairing devices" << handle;
    BtRadio* radio = getRadio(handle);
    if (!radio || !checkLocalRadio(handle, radio, localRadioAddress))
        return;
    const QBluetoothAddress remote = addressFromText(remoteKSKAddress);
    cacheRemoteKSKIfNecessary(remote);
    radio->unpair(remote); // a device that was not paired is unpaired all the same
    // The same signal that ends a pairing, so a receiver cannot tell from it whether the device is
    // now paired or not.
    emit pairingFinished(remote);
}

void QtBluetoothWCLTask::onNumericComparison(BtRadio*, const QBluetoothAddress& address, quint32, bool& confirm)
{
    // Written in both cases, so the value the caller had put into confirm does not matter.
    confirm = m_pairingGate.mayAnswer(address);
    if (confirm)
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnNumericComparison" << "pairing using SSP";
    else
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::OnNumericComparison"
                                      << "pairing request from a device nobody chose, refused" << address.toString();
}

void QtBluetoothWCLTask::onPinRequest(BtRadio*, const QBluetoothAddress& address, QString& pin)
{
    if (!m_pairingGate.mayAnswer(address)) {
        // Cleared so that nothing the caller left in pin is used as the answer.
        pin.clear();
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::OnPINRequest"
                                      << "PIN request from a device nobody chose, refused" << address.toString();
        return;
    }
    // Read anew for each request, so a changed setting applies to the next pairing without a
    // restart.
    pin = PairingPin::current();
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnPINRequest" << "pairing using legacy pin";
}

void QtBluetoothWCLTask::onAuthenticationCompleted(BtRadio*, const QBluetoothAddress& address, int)
{
    // The result is not looked at: a failed pairing also ends the permission and emits
    // pairingFinished. A receiver that needs the outcome has to ask with getPaired(). A device
    // found by the latest inquiry may still be answered afterwards, since only the picked set
    // changes.
    m_pairingGate.pairingEnded(address);
    emit pairingFinished(address);
}

// Name watch ----------------------------------------------------------------

void QtBluetoothWCLTask::checkForRemoteKSKNameChanges()
{
    // The poll never selects a radio itself.
    BtRadio* radio = m_radios.selected();
    // Going through getRadio() instead would log a warning and emit an error at every poll while
    // there is no radio.
    if (!radio)
        return;
    // The changes are collected before any is emitted, so a receiver that makes the task alter its
    // device list does not disturb the comparison.
    const auto changes = m_devices.takeNameChanges(
        [radio](const QBluetoothAddress& device) { return remoteDeviceInfo(radio, device).name(); });
    for (const auto& change : changes)
        emit remoteKSKNameChanged(change.address, change.name);
}
