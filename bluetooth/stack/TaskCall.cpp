#include "bluetooth/stack/TaskCall.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include "KivoCommon/LogCategories.h"

#include <QThread>

#include <future>

namespace KivoBluetooth {

bool callTask(QtBluetoothWCLTask* task, const char* slot, Qt::ConnectionType type, QGenericArgument a0,
              QGenericArgument a1, QGenericArgument a2, QGenericArgument a3)
{
    if (!task)
        return false;
    if (type == Qt::BlockingQueuedConnection && QThread::currentThread() == task->thread()) {
        qCWarning(logBluetooth()).noquote()
            << "callTask" << slot << "refused: Bluetooth objects must not be used on the Bluetooth-stack thread";
        return false;
    }
    bool invoked = false;
    if (type == Qt::BlockingQueuedConnection) {
        // Waited for on a standard promise rather than Qt's own blocking
        // call, so that race checkers see the hand-over of the arguments,
        // which stay on this thread's stack while the task runs the slot.
        std::promise<bool> ran;
        std::future<bool> result = ran.get_future();
        QMetaObject::invokeMethod(
            task,
            [&] { ran.set_value(QMetaObject::invokeMethod(task, slot, Qt::DirectConnection, a0, a1, a2, a3)); },
            Qt::QueuedConnection);
        invoked = result.get();
    } else {
        invoked = QMetaObject::invokeMethod(task, slot, type, a0, a1, a2, a3);
    }
    if (!invoked)
        qCWarning(logBluetooth()).noquote() << "callTask" << "no such task slot" << slot;
    return invoked;
}

} // namespace KivoBluetooth
