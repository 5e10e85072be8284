#pragma once

#include "bluetooth/stack/BtStackSetup.h"

#include <functional>

class QThread;
class QtBluetoothWCLTask;

// The Bluetooth-stack thread: a QThread named "thread_QtWCL" with its task.
// The process-wide one is made on first use by instance() and lives for the
// rest of the process; tests and the tool make their own over a kit of their
// choosing. The constructor returns once the task has run (WCLTaskReady), so
// the task is ready for every caller. Thread-safe.
class QtWCLThread
{
public:
    // connectListeners runs before the thread starts, so that what run
    // reports (a failed manager open) reaches the listeners it connects.
    explicit QtWCLThread(KivoBluetooth::BtStackSetup setup,
                         const std::function<void(QtBluetoothWCLTask*)>& connectListeners = {});
    ~QtWCLThread();

    QtWCLThread(const QtWCLThread&) = delete;
    QtWCLThread& operator=(const QtWCLThread&) = delete;

    // The process-wide thread object, made on first use; concurrent first
    // callers all get the one ready object.
    static QtWCLThread* instance();
    // The task of the process-wide thread object (made on first use).
    static QtBluetoothWCLTask* processTask();
    // task, or the process-wide one when it is null: how the public Bluetooth
    // classes find the task they were given.
    static QtBluetoothWCLTask* taskOr(QtBluetoothWCLTask* task);
    // What the process-wide object is built from (the simulated kit with one
    // radio by default). False once it exists: the call then changes nothing.
    static bool setProcessSetup(KivoBluetooth::BtStackSetup setup);

    QtBluetoothWCLTask* task() const { return m_task; }
    QThread* thread() const { return m_thread; }

private:
    QThread* m_thread = nullptr;
    QtBluetoothWCLTask* m_task = nullptr;
};
