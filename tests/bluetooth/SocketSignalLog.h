#pragma once

#include "bluetooth/socket/BluetoothSocket.h"

#include <QObject>
#include <QVector>

#include <functional>

namespace KivoTest {

// What a socket signals, received on its thread in arrival order.
class SocketSignalLog : public QObject
{
public:
    explicit SocketSignalLog(BluetoothSocket* socket);

    QVector<BluetoothSocket::SocketState> states;
    QVector<BluetoothSocket::SocketError> errors;
    QVector<qint64> written;
    // For each bytesWritten, how many dataSent the task had reported before
    // (filled when sentSoFar is given).
    QVector<int> sentBeforeWritten;
    std::function<int()> sentSoFar;
    int connected = 0;
    int disconnected = 0;
    int readyRead = 0;
};

} // namespace KivoTest
