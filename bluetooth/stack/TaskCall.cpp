#include "bluetooth/stack/TaskCall.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include "KivoCommon/LogCategories.h"

#include <QThread>

namespace KivoBluetooth {

bool callTask(QtBluetoothWCLTask* task, const char* slot, Qt::ConnectionType type, QGenericArgument a0,
              QGenericArgument a1, QGenericArgument a2, QGenericArgument a3)
{
    if (!task)
        return false;
    if (type == Qt::BlockingQueuedConnection && QThread::currentThread() == task->thread()) {
        qCWarning(logBluetooth()).noquote() << "callTask" << slot
                                            << "refused: Bluetooth objects must not be used on the Bluetooth-stack thread";
        return false;
    }
    const bool invoked = QMetaObject::invokeMethod(task, slot, type, a0, a1, a2, a3);
    if (!invoked)
        qCWarning(logBluetooth()).noquote() << "callTask" << "no such task slot" << slot;
    return invoked;
}

} // namespace KivoBluetooth
