// 10 MB echoed through a Bluetooth socket over the simulated radio: the stack
// task on its own thread, the socket on this one, an echo peer behind the
// link. The socket keeps one 1 KiB chunk with the task at a time, so the
// figure is the round-trip cost of the send chain, not of a radio.
#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/sim/SimEchoPeer.h"
#include "bluetooth/socket/BluetoothSocket.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace KivoBluetooth;

const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:06:01"));
constexpr quint16 EchoChannel = 4;
constexpr int TotalBytes = 10 * 1000 * 1000;
constexpr int WriteSize = 64 * 1024; // how much the caller hands over at once

bool spinUntil(const std::function<bool()>& condition, int limitMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void socketEcho10MB(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(
        QStringLiteral("log.wcl.debug=false\nlog.bluetooth.debug=false\nqt.bluetooth.bluez.warning=false"));
    auto kit = SimBtKit::withDefaultRadio();
    SimDeviceSpec key;
    key.address = Key;
    key.name = QStringLiteral("KSK bench");
    key.classOfDevice = 0x093C;
    key.paired = true;
    kit->addDevice(key);
    kit->setPeer(Key, EchoChannel, SimEchoPeer::factory());
    QtWCLThread stack(BtStackSetup{kit, nullptr, std::make_shared<KeepAwake>(nullptr)});

    const QByteArray piece(WriteSize, 'e');
    for (auto _ : state) {
        BluetoothSocket socket(BluetoothSocket::RfcommProtocol, nullptr, stack.task());
        socket.connectToService(Key, EchoChannel);
        if (!spinUntil([&] { return socket.state() == BluetoothSocket::ConnectedState; })) {
            state.SkipWithError("the socket did not connect");
            break;
        }
        qint64 echoed = 0;
        QObject::connect(&socket, &QIODevice::readyRead, [&] { echoed += socket.readAll().size(); });
        for (int written = 0; written < TotalBytes; written += WriteSize)
            socket.write(piece.constData(), std::min(WriteSize, TotalBytes - written));
        if (!spinUntil([&] { return echoed >= TotalBytes; })) {
            state.SkipWithError("the echo did not come back");
            break;
        }
        socket.close();
        spinUntil([&] { return socket.state() == BluetoothSocket::UnconnectedState; });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * TotalBytes);
}

} // namespace

BENCHMARK(socketEcho10MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
