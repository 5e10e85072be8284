#pragma once

#include "bluetooth/ManualClock.h"
#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

#include <QObject>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace KivoTest {

// A device in reach of the simulated radios.
KivoBluetooth::SimDeviceSpec deviceSpec(const QBluetoothAddress& address, const QString& name, quint32 classOfDevice,
                                        bool paired = false);

// Spins the test thread's event loop until condition holds or timeoutMs passed.
// It returns as soon as the condition holds: the limit only ends a failing
// wait, so it is generous enough for a loaded machine.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
// Delivers the events queued for the test thread, and those they queue in
// turn, a few rounds deep; what other threads still have to do is not awaited.
void deliverQueued();

// Everything a task signals, received on the test thread in arrival order.
class TaskSignalLog : public QObject
{
public:
    struct Error
    {
        uint handle;
        QtBluetoothWCLError error;
    };
    struct Found
    {
        QBluetoothAddress address;
        QString name;
        uint classOfDevice;
    };
    struct NameChange
    {
        QBluetoothAddress address;
        QString name;
    };
    struct Connected
    {
        uint handle;
        QBluetoothDeviceInfo device;
    };
    struct Sent
    {
        uint handle;
        int size;
    };
    struct Received
    {
        uint handle;
        QByteArray bytes;
    };

    explicit TaskSignalLog(QtBluetoothWCLTask* task);

    QStringList order; // signal names
    QVector<Error> errors;
    QVector<Found> found;
    QVector<NameChange> nameChanges;
    QVector<QBluetoothAddress> pairingFinished;
    QVector<QBluetoothServiceInfo> services;
    QVector<Connected> connected;
    QVector<uint> disconnected;
    QVector<Sent> sent;
    QVector<Received> received;
    QVector<uint> listening;
    QVector<uint> serviceDiscoveryEnded;
    int inquiryFinished = 0;
    int serviceDiscoveryFinished = 0;

    // Errors reported for one handle.
    QVector<QtBluetoothWCLError> errorsFor(uint handle) const;
    // The bytes received for one handle, joined.
    QByteArray receivedFor(uint handle) const;
};

// Collects the messages logged while it exists (any thread).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList messages() const;
    bool contains(const QString& text) const;
};

// A Bluetooth-stack thread of its own over a simulated kit, a manual clock and
// a keep-awake without a platform hold.
class StackFixture : public ::testing::Test
{
protected:
    static const QBluetoothAddress RadioAddress;

    StackFixture();
    ~StackFixture() override;

    // Adds the usual radio (stack 1) unless the test scripted radios itself.
    void addRadio(KivoBluetooth::BtStackKind stack = KivoBluetooth::BtStackKind::Microsoft, bool available = true);
    // Starts the stack; the log hears what run reports.
    void startStack();
    void stopStack();
    // Runs work on the task's thread and waits for it.
    void onTaskThread(const std::function<void()>& work);
    // Invokes a task slot by name, queued, then waits until the task has run it
    // and its signals have reached the test thread.
    template <typename... Args>
    void invoke(const char* slot, Args... args)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(task(), slot, Qt::QueuedConnection, args...)) << slot;
        flush();
    }
    // Waits until the task has served everything queued before, then delivers its signals.
    void flush();
    // The same without delivering: what the task signalled stays queued for this thread.
    void serveTask();
    // Moves the clock on; the timers that fall due run on the task's thread.
    void advance(qint64 ms);

    QtBluetoothWCLTask* task() const { return m_stack->task(); }
    QString radioText() const { return RadioAddress.toString(); }

    std::shared_ptr<KivoBluetooth::ManualClock> clock;
    std::shared_ptr<KivoBluetooth::SimBtKit> kit;
    std::shared_ptr<KivoBluetooth::KeepAwake> keepAwake;
    std::unique_ptr<TaskSignalLog> log;

private:
    std::unique_ptr<QtWCLThread> m_stack;
};

} // namespace KivoTest
