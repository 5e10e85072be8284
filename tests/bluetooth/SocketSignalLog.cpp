/*
 * Copies a socket's signals into lists and counters as they arrive; the log is the context object
 * of every connection, so they end when it is destroyed.
 */
#include "SocketSignalLog.h"

namespace KivoTest {

SocketSignalLog::SocketSignalLog(BluetoothSocket* socket)
{
    connect(socket, &BluetoothSocket::stateChanged, this, [this](BluetoothSocket::SocketState s) { states << s; });
    connect(socket, QOverload<BluetoothSocket::SocketError>::of(&BluetoothSocket::error), this,
            [this](BluetoothSocket::SocketError e) { errors << e; });
    connect(socket, &QIODevice::bytesWritten, this, [this](qint64 n) {
        written << n;
        // Looked up at each signal, so sentSoFar can be set after construction.
        if (sentSoFar)
            sentBeforeWritten << sentSoFar();
    });
    connect(socket, &BluetoothSocket::connected, this, [this] { ++connected; });
    connect(socket, &BluetoothSocket::disconnected, this, [this] { ++disconnected; });
    connect(socket, &QIODevice::readyRead, this, [this] { ++readyRead; });
}

} // namespace KivoTest
