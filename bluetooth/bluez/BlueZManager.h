#pragma once

#include "bluetooth/kit/BtManager.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace KivoBluetooth {

class BlueZAgent;
class BlueZBus;
class BlueZRadio;
class BlueZWatch;

// The manager of the BlueZ kit: one radio, BlueZ's first adapter (present
// or not: without BlueZ or an adapter the radio reports unavailable), and
// the pairing agent while open. Lives on the thread that made it, which
// receives its events and BlueZ's calls; radioCount and radio are
// thread-safe.
class BlueZManager : public BtManager
{
public:
    explicit BlueZManager(std::shared_ptr<BlueZBus> bus);
    ~BlueZManager() override;

    int open() override;
    int close() override;
    bool isOpen() const override;
    int radioCount() const override;
    BtRadio* radio(int index) override;
    void setEvents(BtManagerEvents* events) override;

    // For the radio (manager's thread).
    BtManagerEvents* events() const { return m_events; }
    // Raises an event on the next turn of the manager's thread (null handler: dropped).
    void post(std::function<void(BtManagerEvents&)> event);
    QObject* context() const { return m_context.get(); }
    BlueZWatch* watch() const { return m_watch; }
    // Makes sure BlueZ knows the agent (BlueZ may have started after open).
    void ensureAgent();

private:
    bool confirm(const QBluetoothAddress& address, quint32 number);
    QString pin(const QBluetoothAddress& address);

    std::shared_ptr<BlueZBus> m_bus;
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<BlueZRadio> m_radio;
    BlueZWatch* m_watch = nullptr; // in m_context while open
    BlueZAgent* m_agent = nullptr; // in m_context while open
    BtManagerEvents* m_events = nullptr;
    std::atomic<bool> m_open{false};
};

} // namespace KivoBluetooth
