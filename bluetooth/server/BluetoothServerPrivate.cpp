/*
 * Pairs one server handle of the task with one listening socket and replaces the two together,
 * while accepted sockets queue separately.
 */
#include "bluetooth/server/BluetoothServerPrivate.h"

#include "bluetooth/socket/BluetoothSocket.h"
#include "bluetooth/stack/TaskCall.h"

#include "KivoCommon/LogCategories.h"

BluetoothServerPrivate::BluetoothServerPrivate(BluetoothServer* owner, QtBluetoothWCLTask* stackTask)
    : QObject(owner)
    , task(stackTask)
{
    registerHandle();
}

BluetoothServerPrivate::~BluetoothServerPrivate()
{
    qCDebug(logBluetooth()).noquote() << "BluetoothServerPrivate::~BluetoothServerPrivate"
                                      << "BluetoothServerPrivate dtor" << handle;
    delete listeningSocket;
    // Each socket leaves the list before it is deleted, so the list never holds a dangling
    // pointer.
    while (!pending.isEmpty())
        delete pending.takeFirst();
    // Also when the task has dropped the handle already: an unknown handle is ignored.
    KivoBluetooth::callTask(task, "unregisterServer", Qt::BlockingQueuedConnection, Q_ARG(uint, handle));
}

void BluetoothServerPrivate::registerHandle()
{
    uint fresh = 0;
    // The task writes through a pointer to a local, so this call has to block until the write is
    // done.
    KivoBluetooth::callTask(task, "registerServer", Qt::BlockingQueuedConnection, Q_ARG(uint*, &fresh));
    // Changed before the old socket is deleted, so BluetoothServer already ignores signals that
    // carry the old handle.
    handle = fresh;
    delete listeningSocket;
    listeningSocket = new BluetoothSocket(BluetoothSocket::RfcommProtocol, nullptr, handle,
                                          BluetoothSocket::ServerRegistration, task);
}

BluetoothSocket* BluetoothServerPrivate::takeListeningSocket()
{
    BluetoothSocket* socket = listeningSocket;
    // Cleared so that the next registerHandle does not delete the socket just handed over.
    listeningSocket = nullptr;
    return socket;
}
