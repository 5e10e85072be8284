/*
 * Keeps the list of known chairs in step with the settings, Bluetooth searches and the connection
 * events passed to it. load feeds the container, first from the settings and then from the found
 * chairs; the constructor runs it, and so does scan once its search is over. Changes to a known
 * chair look the entry up by address and are then written back by save, which keeps just the
 * entries with status Recent. The container's mutex guards its items and is held only for short
 * walks over them.
 */
#include "engine/devices/RecentDevicesModel.h"

#include "KivoCommon/LogCategories.h"
#include "comms/link/KivoBluetoothConnection.h"
#include "comms/link/KivoTransportManager.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <atomic>

namespace {

// Null for a missing link and for a link that is not Bluetooth. The pointer is borrowed, so the
// caller must keep its shared_ptr for as long as it uses the result.
KivoComms::KivoBluetoothConnection* bluetoothLink(const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link)
{
    return dynamic_cast<KivoComms::KivoBluetoothConnection*>(link.get());
}

} // namespace

RecentDevicesModel::RecentDevicesModel(std::shared_ptr<KivoComms::KivoTransportManager> manager,
                                       std::shared_ptr<KivoBluetooth::Clock> clock)
    : m_manager(std::move(manager))
    , m_devices(std::make_shared<Container<RecentDevice>>())
    , m_clock(clock ? std::move(clock) : KivoBluetooth::systemClock())
{
    QList<KivoComms::KivoWheelchair> found;
    if (m_manager) {
        QObject::connect(m_manager.get(), &KivoComms::KivoTransportManager::remoteKSKNameChanged, m_manager.get(),
                         [this](QBluetoothAddress address, QString name) { rename(address.toString(), name); });
        found = m_manager->discoverDevices(KivoComms::KivoWheelchair::Bluetooth, false);
    }
    load(found);
}

RecentDevicesModel::~RecentDevicesModel()
{
    // The connected lambda holds a plain this, and the shared manager can outlive the model; a
    // later name signal would otherwise run on a destroyed object.
    if (m_manager)
        QObject::disconnect(m_manager.get(), &KivoComms::KivoTransportManager::remoteKSKNameChanged, nullptr, nullptr);
}

QJsonArray RecentDevicesModel::readStored() const
{
    QSettings settings;
    const QVariant value = settings.value(QLatin1String(SettingsKey));
    QJsonArray array = value.toJsonArray();
    // An empty array here can mean a really empty list or a value in the binary form. A valid
    // value therefore gets a second reading, while a missing key returns at once.
    if (!array.isEmpty() || !value.isValid())
        return array;
    const QByteArray bytes = value.toByteArray();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QJsonDocument binary = QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
    QT_WARNING_POP
    array = binary.array();
    if (!array.isEmpty()) {
        qCDebug(logEngine()).noquote() << kivoTag("RecentDevicesModel::load", 88)
                                       << "recent devices read from the binary form";
        settings.setValue(QLatin1String(SettingsKey), QVariant(array));
    }
    return array;
}

void RecentDevicesModel::load(const QList<KivoComms::KivoWheelchair>& discovered)
{
    for (const QJsonValue& value : readStored()) {
        auto device = std::make_shared<RecentDevice>(value.toObject());
        if (const auto known = findByAddress(device->macAddress()))
            known->merge(*device);
        else
            m_devices->add(device);
    }
    for (const KivoComms::KivoWheelchair& chair : discovered) {
        const QString address = QString::fromStdString(chair.address);
        const QString name = QString::fromStdString(chair.name);
        if (const auto known = findByAddress(address)) {
            // A search changes just the name of a known chair, so one that is Recent does not fall
            // back to Discovered and drop out of what save writes.
            known->setName(name);
            continue;
        }
        auto device = std::make_shared<RecentDevice>();
        device->setMacAddress(address);
        device->setName(name);
        device->updateStatus(CommonDefs::DeviceStatus_Discovered);
        m_devices->add(device);
    }
}

void RecentDevicesModel::save() const
{
    QJsonArray array;
    {
        std::lock_guard<std::mutex> lock(m_devices->mutex);
        for (const auto& device : m_devices->items)
            if (device->status() == CommonDefs::DeviceStatus_Recent)
                array.append(device->toJson());
    }
    QSettings settings;
    settings.setValue(QLatin1String(SettingsKey), QVariant(array));
}

void RecentDevicesModel::scan(const Progress& progress)
{
    constexpr int SliceMs = 250;
    QEventLoop loop;
    // A hand-moved clock may run the timer before the loop runs (while the
    // report moves time): the flag then skips the wait, and no quit is left
    // queued to end the next step early.
    bool sliceOver = false;
    const std::unique_ptr<KivoBluetooth::ClockTimer> slice
        = m_clock->createTimer(&loop, KivoBluetooth::Clock::TimerKind::SingleShot, [&loop, &sliceOver] {
              sliceOver = true;
              loop.quit();
          });
    const auto waitSlice = [&] {
        sliceOver = false;
        slice->start(SliceMs);
    };
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto ok = std::make_shared<std::atomic<bool>>(false);
    const qint64 start = m_clock->nowMs();
    const auto withinBound = [this, start] { return m_clock->nowMs() - start < m_scanBoundMs; };
    if (m_manager) {
        QPointer<QEventLoop> guard(&loop);
        m_manager->startDiscovery(KivoComms::KivoWheelchair::Bluetooth, [done, ok, guard](bool result) {
            // The result is stored before done, so whoever sees done set also reads the final
            // result. The flags are shared and the loop is guarded because a search that outlasts
            // the bound can still call back after scan has returned.
            ok->store(result);
            done->store(true);
            if (guard)
                QMetaObject::invokeMethod(guard.data(), "quit", Qt::QueuedConnection);
        });
    } else {
        done->store(true);
    }
    // A step's slice starts before its report, so the time the report
    // takes is part of the step.
    for (double p = 0; !done->load() && p < 100 && withinBound(); p += 1.25) {
        // There are 80 steps, with p running from 0 to 98.75, which makes 20 s of 250 ms slices;
        // the cast to int reports the last one as 98.
        waitSlice();
        if (progress)
            progress(static_cast<int>(p), true);
        if (!done->load() && !sliceOver)
            loop.exec();
    }
    // The search ends by itself; the bound only ends one that never reports.
    while (!done->load() && withinBound()) {
        waitSlice();
        loop.exec();
    }
    slice->stop();
    bool result = ok->load();
    if (!done->load()) {
        qCWarning(logEngine()).noquote() << kivoTag("RecentDevicesModel::scan", 196)
                                         << "the search did not end in" << m_scanBoundMs << "ms";
        result = false;
    }
    // Runs after a failed or overlong search too, so the chairs the manager has by then are listed
    // before the final report.
    if (m_manager)
        load(m_manager->discoveredDevices());
    if (progress)
        progress(100, result);
}

void RecentDevicesModel::updateConnected(const QString& address, int level, const QString& serial)
{
    const auto device = findByAddress(address);
    if (!device)
        return;
    // With level 0 the time, level and status stay as they are, and just a given serial is
    // recorded.
    if (level > 0) {
        device->setLastConnected(QDateTime::currentDateTime());
        device->updateAuth(level);
        device->updateStatus(CommonDefs::DeviceStatus_Recent);
    }
    if (!serial.isEmpty())
        device->setSerial(serial);
    save();
}

void RecentDevicesModel::rename(const QString& address, const QString& name)
{
    const auto device = findByAddress(address);
    if (!device || device->name() == name)
        return;
    device->setName(name);
    save();
}

bool RecentDevicesModel::forget(const KivoComms::KivoWheelchair& chair)
{
    const auto link = m_manager ? m_manager->getConnection(chair) : nullptr;
    auto* bluetooth = bluetoothLink(link);
    // The entry goes only after the pairing is gone; if unpair fails, the chair stays listed and
    // stored.
    if (!bluetooth || !bluetooth->unpair())
        return false;
    const QString address = QString::fromStdString(chair.address);
    std::shared_ptr<RecentDevice> found;
    {
        std::lock_guard<std::mutex> lock(m_devices->mutex);
        for (const auto& device : m_devices->items)
            if (device->macAddress() == address) {
                found = device;
                break;
            }
    }
    if (!found)
        return false;
    m_devices->remove(found);
    save();
    return true;
}

bool RecentDevicesModel::repair(const KivoComms::KivoWheelchair& chair)
{
    const auto link = m_manager ? m_manager->getConnection(chair) : nullptr;
    auto* bluetooth = bluetoothLink(link);
    // The order matters: pair is tried only once unpair has succeeded.
    return bluetooth && bluetooth->unpair() && bluetooth->pair();
}

KivoComms::KivoWheelchair RecentDevicesModel::chairForAddress(const QString& address) const
{
    KivoComms::KivoWheelchair chair;
    chair.transport = KivoComms::KivoWheelchair::Bluetooth;
    // For an unknown address the result carries the transport but neither name nor address.
    if (const auto device = findByAddress(address)) {
        chair.name = device->name().toStdString();
        chair.address = address.toStdString();
    }
    return chair;
}

std::shared_ptr<RecentDevice> RecentDevicesModel::findByAddress(const QString& address) const
{
    const QString wanted = address.toUpper();
    // std::mutex is not recursive, so this must not be called by a thread that already holds the
    // container's mutex.
    std::lock_guard<std::mutex> lock(m_devices->mutex);
    for (const auto& device : m_devices->items)
        if (device->macAddress().toUpper() == wanted)
            return device;
    return nullptr;
}
