#pragma once

#include <QGenericArgument>
#include <Qt>

class QtBluetoothWCLTask;

namespace KivoBluetooth {

// Invokes a slot of the Bluetooth-stack task by name, for the public Bluetooth
// classes. A blocking call made on the task's own thread would wait for
// itself forever: it is refused with a warning and false, and the slot does
// not run. Any thread.
bool callTask(QtBluetoothWCLTask* task, const char* slot, Qt::ConnectionType type,
              QGenericArgument a0 = QGenericArgument(), QGenericArgument a1 = QGenericArgument(),
              QGenericArgument a2 = QGenericArgument(), QGenericArgument a3 = QGenericArgument());

} // namespace KivoBluetooth
