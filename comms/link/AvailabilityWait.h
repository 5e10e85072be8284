#pragma once

#include <QBluetoothAddress>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

class BluetoothServiceDiscoveryAgent;
class QtBluetoothWCLTask;

namespace KivoBluetooth {
class ClockTimer;
}

namespace KivoComms {

// Waits for a chair's key to offer its serial service again (after a reboot
// it is away for a while): one service lookup after the other, each bounded
// by the wait limit, with a pause of PauseMs between them, until a lookup
// finds the service with a usable channel (found()) or the wait is cancelled.
// Timers run on the Bluetooth layer's clock.
//
// Lives on a chair link's Bluetooth thread (a child of its link object); only
// isWaiting() may be asked from another thread.
class AvailabilityWait : public QObject
{
    Q_OBJECT

public:
    static constexpr int PauseMs = 1000;

    AvailabilityWait(QtBluetoothWCLTask* task, QObject* parent);
    ~AvailabilityWait() override;

    // Starts probing address; a running wait goes on unchanged.
    void start(const QBluetoothAddress& address);
    // Ends the wait; a lookup still running is forgotten and found() does
    // not come.
    void cancel();
    bool isWaiting() const { return m_waiting.load(); }

    // One lookup, blocking the caller in a local event loop for at most the
    // wait limit: whether address offers the service with a usable channel.
    // Not on the Bluetooth-stack thread.
    static bool probeOnce(QtBluetoothWCLTask* task, const QBluetoothAddress& address);

signals:
    void found();

private:
    void probe();
    void probeEnded(bool serviceFound);
    void dropAgent();

    QtBluetoothWCLTask* const m_task;
    std::atomic<bool> m_waiting{false};
    QBluetoothAddress m_address;
    QPointer<BluetoothServiceDiscoveryAgent> m_agent;
    std::unique_ptr<KivoBluetooth::ClockTimer> m_probeLimit;
    std::unique_ptr<KivoBluetooth::ClockTimer> m_pause;
};

} // namespace KivoComms
