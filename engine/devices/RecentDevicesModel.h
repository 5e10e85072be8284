#pragma once

#include "engine/devices/RecentDevice.h"

#include "KivoCommon/system/Container.h"
#include "bluetooth/Clock.h"
#include "comms/link/KivoWheelchair.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace KivoComms {
class KivoTransportManager;
}

// The chairs connected before (kept under the settings key "RecentDevices2")
// and those the last Bluetooth search found, in one observable container
// that the GUI's device list reads. Addresses are found ignoring letter case.
//
// Thread affinity: the engine thread; the container's signals reach the GUI
// queued, and the rename on a name change runs in the transport manager's
// thread (the engine's).
class RecentDevicesModel
{
public:
    using Progress = std::function<void(int percent, bool ok)>;
    static constexpr const char* SettingsKey = "RecentDevices2";

    // Runs a short blocking inquiry and loads the stored and found chairs.
    // The search's steps and bound run on clock: real time when none is
    // given, a hand-moved one in tests.
    explicit RecentDevicesModel(std::shared_ptr<KivoComms::KivoTransportManager> manager,
                                std::shared_ptr<KivoBluetooth::Clock> clock = nullptr);
    ~RecentDevicesModel();

    RecentDevicesModel(const RecentDevicesModel&) = delete;
    RecentDevicesModel& operator=(const RecentDevicesModel&) = delete;

    std::shared_ptr<Container<RecentDevice>> devices() const { return m_devices; }

    void load(const QList<KivoComms::KivoWheelchair>& discovered);
    void save() const;
    // A full search, reporting 0..98 in steps of 1.25 while it runs (one
    // every 250 ms of the clock, counted from the step's start), then 100
    // with its outcome; it gives up (ok false) after boundMs of the clock.
    void scan(const Progress& progress);
    void setScanBoundMs(int boundMs) { m_scanBoundMs = boundMs; }
    int scanBoundMs() const { return m_scanBoundMs; }

    // A level above 0 marks the device connected now with that level; a
    // serial is recorded when given. Saved.
    void updateConnected(const QString& address, int level, const QString& serial);
    void rename(const QString& address, const QString& name);
    bool forget(const KivoComms::KivoWheelchair& chair);
    bool repair(const KivoComms::KivoWheelchair& chair);
    KivoComms::KivoWheelchair chairForAddress(const QString& address) const;
    std::shared_ptr<RecentDevice> findByAddress(const QString& address) const;

private:
    // The stored array; an old binary value is read and written back as JSON.
    QJsonArray readStored() const;

    std::shared_ptr<KivoComms::KivoTransportManager> m_manager;
    std::shared_ptr<Container<RecentDevice>> m_devices;
    const std::shared_ptr<KivoBluetooth::Clock> m_clock;
    // Inquiry length (15 × 1.28 s) and a margin.
    int m_scanBoundMs = 30000;
};
