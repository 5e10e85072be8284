// kivo-tool bt: the Bluetooth stack's task, over the simulated radio every group uses
// (ToolRadio.h) or the machine's radio through BlueZ with --kit bluez.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"
#include "ToolConsole.h"
#include "ToolKit.h"
#include "ToolRadio.h"

#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/service/BluetoothServiceFunctions.h"
#include "bluetooth/socket/BluetoothSocket.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

using namespace KivoBluetooth;

namespace {

constexpr uint ToolHandle = 1;
constexpr int WaitLimitMs = 30000;

int parseLength(const QString& text)
{
    bool ok = false;
    const int length = text.toInt(&ok);
    if (!ok || length < 1 || length > 255)
        throw ToolUsageError(QStringLiteral("inquiry length must be 1 to 255: %1").arg(text));
    return length;
}

QString errorText(const QtBluetoothWCLError& error)
{
    const char* what = "the request";
    switch (error.operation) {
    case QtBluetoothWCLError::NoRadio: what = "no radio is available:"; break;
    case QtBluetoothWCLError::Pair: what = "the pairing failed:"; break;
    case QtBluetoothWCLError::Connect: what = "the connect failed:"; break;
    case QtBluetoothWCLError::Send: what = "the send failed:"; break;
    case QtBluetoothWCLError::Inquiry: what = "the inquiry failed:"; break;
    case QtBluetoothWCLError::ServiceDiscovery: what = "the service discovery failed:"; break;
    default: what = "the request failed:"; break;
    }
    return QStringLiteral("%1 code %2, operation %3").arg(QLatin1String(what)).arg(error.code).arg(error.operation);
}

// A failed request: its line on stderr, exit code 1.
int failed(QTextStream& out, const QString& why)
{
    out.flush();
    ToolConsole::printError(QStringLiteral("bt"), why);
    return 1;
}

// One stack over the chosen machine; the tool's thread hears its signals.
class ToolStack
{
public:
    explicit ToolStack(ToolKit::Kind kind)
        : m_radio(kind)
        , m_thread(BtStackSetup{m_radio.kit(), nullptr, std::make_shared<KeepAwake>(nullptr)})
    {
        QObject::connect(task(), &QtBluetoothWCLTask::error, &m_loop, [this](uint, QtBluetoothWCLError e) {
            m_error = e;
            m_failed = true;
            m_loop.quit();
        });
    }

    QtBluetoothWCLTask* task() const { return m_thread.task(); }
    // Says so in one line when the radio cannot be used.
    bool reportUnavailable(QTextStream& out) const { return m_radio.reportUnavailable(out); }
    QEventLoop& loop() { return m_loop; }
    bool failed() const { return m_failed; }
    QtBluetoothWCLError lastError() const { return m_error; }

    // Runs the loop until something quits it; false on the time limit.
    bool wait()
    {
        bool timedOut = false;
        QTimer::singleShot(WaitLimitMs, &m_loop, [&] {
            timedOut = true;
            m_loop.quit();
        });
        m_loop.exec();
        return !timedOut;
    }

private:
    ToolRadio m_radio;
    QtWCLThread m_thread;
    QEventLoop m_loop;
    QtBluetoothWCLError m_error;
    bool m_failed = false;
};

QString radioAddressText(QtBluetoothWCLTask* task)
{
    QBluetoothAddress address;
    QString name;
    task->getLocalRadio(address, name);
    return address.toString();
}

int radio(ToolKit::Kind kit, QTextStream& out)
{
    ToolStack stack(kit);
    if (stack.reportUnavailable(out))
        return 1;
    QBluetoothAddress address;
    QString name;
    out << "stack: " << stack.task()->getBluetoothDriverName() << "\n";
    if (!stack.task()->getLocalRadio(address, name)) {
        return failed(out, QStringLiteral("no radio is available"));
    }
    out << "address: " << address.toString() << "\n"
        << "name: " << name << "\n";
    return 0;
}

int scan(ToolKit::Kind kit, int length, QTextStream& out)
{
    ToolStack stack(kit);
    if (stack.reportUnavailable(out))
        return 1;
    int found = 0;
    QObject::connect(stack.task(), &QtBluetoothWCLTask::addRemoteKSK, &stack.loop(),
                     [&](QBluetoothAddress address, QString name, uint classOfDevice) {
                         out << address.toString() << " " << name << " 0x"
                             << QString::number(classOfDevice, 16).rightJustified(6, QLatin1Char('0')) << "\n";
                         ++found;
                     });
    QObject::connect(stack.task(), &QtBluetoothWCLTask::inquiryFinished, &stack.loop(), &QEventLoop::quit);
    QMetaObject::invokeMethod(stack.task(), "doInquiry", Qt::QueuedConnection, Q_ARG(uint, ToolHandle),
                              Q_ARG(int, length));
    if (!stack.wait() || stack.failed()) {
        return failed(out, stack.failed() ? errorText(stack.lastError()) : QStringLiteral("the request timed out"));
    }
    out << "found " << found << "\n";
    return 0;
}

int sdp(ToolKit::Kind kit, const QBluetoothAddress& device, QTextStream& out)
{
    ToolStack stack(kit);
    if (stack.reportUnavailable(out))
        return 1;
    QObject::connect(stack.task(), &QtBluetoothWCLTask::serviceDiscovered, &stack.loop(), [&](QBluetoothServiceInfo info) {
        out << info.serviceUuid().toString() << " " << info.serverChannel() << " " << info.serviceName() << "\n";
    });
    bool finished = false;
    QObject::connect(stack.task(), &QtBluetoothWCLTask::serviceDiscoveryFinished, &stack.loop(), [&] {
        finished = true;
        stack.loop().quit();
    });
    QMetaObject::invokeMethod(stack.task(), "doServiceDiscovery", Qt::QueuedConnection, Q_ARG(uint, ToolHandle),
                              Q_ARG(QString, QString()), Q_ARG(QString, device.toString()));
    const bool answered = stack.wait();
    // An enumeration error is followed by the finish; let it come.
    if (answered && stack.failed() && !finished)
        stack.wait();
    if (stack.failed()) {
        return failed(out, errorText(stack.lastError()));
    }
    return answered ? 0 : 1;
}

int pair(ToolKit::Kind kit, const QBluetoothAddress& device, QTextStream& out)
{
    ToolStack stack(kit);
    if (stack.reportUnavailable(out))
        return 1;
    QObject::connect(stack.task(), &QtBluetoothWCLTask::pairingFinished, &stack.loop(), &QEventLoop::quit);
    QMetaObject::invokeMethod(stack.task(), "pair", Qt::QueuedConnection, Q_ARG(uint, ToolHandle),
                              Q_ARG(QString, radioAddressText(stack.task())), Q_ARG(QString, device.toString()));
    if (!stack.wait() || stack.failed()) {
        return failed(out, stack.failed() ? errorText(stack.lastError()) : QStringLiteral("the request timed out"));
    }
    bool paired = false;
    QMetaObject::invokeMethod(stack.task(), "getPaired", Qt::BlockingQueuedConnection, Q_ARG(uint, ToolHandle),
                              Q_ARG(QString, radioAddressText(stack.task())), Q_ARG(QString, device.toString()),
                              Q_ARG(bool*, &paired));
    out << (paired ? "paired" : "not paired") << "\n";
    return paired ? 0 : 1;
}

// Runs the loop until the socket is in one of the states or the time limit passes.
bool waitForState(BluetoothSocket& socket, std::initializer_list<BluetoothSocket::SocketState> states)
{
    auto reached = [&] { return std::find(states.begin(), states.end(), socket.state()) != states.end(); };
    QEventLoop loop;
    QObject::connect(&socket, &BluetoothSocket::stateChanged, &loop, [&] {
        if (reached())
            loop.quit();
    });
    QTimer::singleShot(WaitLimitMs, &loop, &QEventLoop::quit);
    if (!reached())
        loop.exec();
    return reached();
}

QString socketFailure(const BluetoothSocket& socket)
{
    if (!socket.errorString().isEmpty())
        return QStringLiteral("the connect failed: %1").arg(socket.errorString());
    return errorText(QtBluetoothWCLError{socket.wclErrorCode(), socket.wclErrorOperation()});
}

int connectEcho(ToolKit::Kind kit, const QBluetoothAddress& device, const QByteArray& text, QTextStream& out)
{
    ToolStack stack(kit);
    if (stack.reportUnavailable(out))
        return 1;
    BluetoothSocket socket(BluetoothSocket::RfcommProtocol, nullptr, stack.task());
    socket.connectToService(device, QBluetoothUuid(QBluetoothUuid::SerialPort));
    if (!waitForState(socket, {BluetoothSocket::ConnectedState, BluetoothSocket::UnconnectedState})
        || socket.state() != BluetoothSocket::ConnectedState) {
        return failed(out, socket.state() == BluetoothSocket::UnconnectedState ? socketFailure(socket)
                                                                               : QStringLiteral("the connect timed out"));
    }
    out << "connected: " << socket.peerAddress().toString() << " channel " << socket.peerPort() << "\n";
    socket.write(text);
    QByteArray echo;
    while (echo.size() < text.size() && socket.waitForReadyRead(WaitLimitMs))
        echo += socket.readAll();
    out << "echo: " << QString::fromUtf8(echo) << "\n";
    socket.close();
    if (!waitForState(socket, {BluetoothSocket::UnconnectedState})) {
        out << "timed out\n";
        return 1;
    }
    out << "closed\n";
    return echo == text ? 0 : 1;
}

void expectNoMore(const QStringList& args, int count)
{
    if (args.size() > count)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(count)));
}

int run(const QStringList& given, QTextStream& out)
{
    QStringList args = given;
    const ToolKit::Kind kit = ToolKit::take(args);
    const QString action = ToolArgs::at(args, 0, "action (radio, scan, sdp, pair, connect or service)");
    // Every argument is checked before the stack starts.
    std::function<int()> work;
    if (action == QLatin1String("radio")) {
        expectNoMore(args, 1);
        work = [&] { return radio(kit, out); };
    } else if (action == QLatin1String("scan")) {
        const int length = args.size() > 1 ? parseLength(args.at(1)) : 2;
        expectNoMore(args, 2);
        work = [&, length] { return scan(kit, length, out); };
    } else if (action == QLatin1String("sdp") || action == QLatin1String("pair")) {
        const QBluetoothAddress device(ToolArgs::bluetoothAddress(ToolArgs::at(args, 1, "device address")));
        expectNoMore(args, 2);
        const bool discover = action == QLatin1String("sdp");
        work = [&, device, discover] { return discover ? sdp(kit, device, out) : pair(kit, device, out); };
    } else if (action == QLatin1String("connect")) {
        const QBluetoothAddress device(ToolArgs::bluetoothAddress(ToolArgs::at(args, 1, "device address")));
        const QByteArray text = args.size() > 2 ? args.at(2).toUtf8() : QByteArrayLiteral("hello");
        if (text.isEmpty())
            throw ToolUsageError(QStringLiteral("the text to send is empty"));
        expectNoMore(args, 3);
        work = [&, device, text] { return connectEcho(kit, device, text, out); };
    } else if (action == QLatin1String("service")) {
        expectNoMore(args, 1);
        work = [&] {
            out << (isBluetoothServiceRunning() ? "running" : "not running") << "\n";
            return 0;
        };
    } else {
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    }
    return work();
}

const char* const kHelp = R"help(The Bluetooth stack's task, over the simulated radio (or the machine's radio
through BlueZ with --kit bluez).
  radio              the stack, address and name of the selected radio
  scan [length]      one line per access key found: address, name, class of device;
                     length is the inquiry's length, 1 to 255 (default 2)
  sdp <address>      one line per service of the device: UUID, RFCOMM channel, name
  pair <address>     "paired" or "not paired"
  connect <address> [text]
                     a socket connects to the device's serial-port service, sends
                     the text (default "hello"), prints what comes back, closes
  service            whether the Bluetooth support service runs
An address is six hex byte pairs, 02:11:22:33:44:55. A failed request prints
the error and exits with 1; so does a BlueZ radio that cannot be used.
Example:
  kivo-tool bt scan
)help";

const ToolCommandRegistration registration({
    QStringLiteral("bt"),
    QStringLiteral("bt radio                 (the simulated radio)\n"
                   "bt scan [length]         (inquiry, length 1-255, default 2)\n"
                   "bt sdp <address>         (services of a simulated device)\n"
                   "bt pair <address>\n"
                   "bt connect <address> [text]  (echo through a socket)\n"
                   "bt service               (whether the Bluetooth support service runs)\n"
                   "bt <action> ... --kit bluez|simulated  (the radio; default: the Bluetooth/Kit setting)"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
