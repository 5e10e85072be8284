// kivo-tool chair: the simulated chair as the program reaches a chair, over
// the simulated radio through the transport manager and the Bluetooth
// connection; with --kit bluez the chairs in reach of the machine's radio
// through BlueZ instead (see ToolKit.h).
//   chair scan [--full]            -> one line per chair found: address, name;
//                                     then "found N" (short inquiry unless --full)
//   chair info <address> [--reboot]
//                                  -> pairs and connects, then the handshake,
//                                     heartbeat, node list and each node's
//                                     version as synchronous requests; with
//                                     --reboot the chair is switched to normal
//                                     mode, calls back after its reboot, its
//                                     link is taken over and the handshake is
//                                     asked again
// The simulated machine has one radio and the sample chair's access key
// (00:0B:CE:20:00:01), unpaired. Exits with 1 when the chair is not found,
// does not connect or does not answer, or when a BlueZ radio cannot be used.
#include "ToolCommand.h"
#include "ToolKit.h"

#include "simulator/ChairRadioDevice.h"
#include "simulator/SimulatedChair.h"

#include "comms/link/KivoTransportManager.h"
#include "comms/messages/Messages.h"
#include "comms/messages/PayloadText.h"

#include "bluetooth/bluez/BlueZBtKit.h"
#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/stack/QtWCLThread.h"

#include <QBluetoothAddress>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace KivoComms;
using State = KivoWheelchairConnection::State;

constexpr int WaitLimitMs = 30000;

std::shared_ptr<KivoBluetooth::BtKit> radioKit(const std::shared_ptr<KivoBluetooth::SimBtKit>& simulated)
{
    if (simulated)
        return simulated;
    return std::make_shared<KivoBluetooth::BlueZBtKit>();
}

// The radio, the chair's key (simulated kit only) and the stack over them;
// the transport manager lives on the tool's thread.
class ChairMachine
{
public:
    explicit ChairMachine(ToolKit::Kind kind)
        : m_sim(kind == ToolKit::Kind::Simulated ? KivoBluetooth::SimBtKit::withDefaultRadio() : nullptr)
        , m_kit(radioKit(m_sim))
        , m_chair(m_sim ? std::make_shared<KivoChairSim::SimulatedChair>() : nullptr)
        , m_device(m_sim ? KivoChairSim::ChairRadioDevice::plugIn(m_sim, m_chair) : nullptr)
        , m_stack(KivoBluetooth::BtStackSetup{m_kit, nullptr, std::make_shared<KivoBluetooth::KeepAwake>(nullptr)})
        , m_manager(KivoTransportManager::create(m_stack.task()))
    {
    }

    ~ChairMachine()
    {
        m_manager->shutdown();
        m_manager.reset();
    }

    KivoTransportManager& manager() { return *m_manager; }
    // Says so in one line when the radio cannot be used.
    bool reportUnavailable(QTextStream& out) const { return ToolKit::reportUnavailable(m_kit, out); }

    // Runs this thread's events until the program's service for keys that
    // call in is on the radio (false after the time limit).
    bool awaitListeningService()
    {
        // BlueZ has the service once the listen has registered it.
        if (!m_sim)
            return true;
        QEventLoop loop;
        QTimer poll;
        QElapsedTimer elapsed;
        elapsed.start();
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!m_sim->listeningServices().isEmpty() || elapsed.elapsed() > WaitLimitMs)
                loop.quit();
        });
        poll.start(10);
        if (m_sim->listeningServices().isEmpty())
            loop.exec();
        return !m_sim->listeningServices().isEmpty();
    }

private:
    std::shared_ptr<KivoBluetooth::SimBtKit> m_sim; // null over BlueZ
    std::shared_ptr<KivoBluetooth::BtKit> m_kit;
    std::shared_ptr<KivoChairSim::SimulatedChair> m_chair;
    std::shared_ptr<KivoChairSim::ChairRadioDevice> m_device;
    QtWCLThread m_stack;
    std::shared_ptr<KivoTransportManager> m_manager;
};

// The connection's states in order, heard on its threads; waitFor runs this
// thread's events until the state comes next (after the one waited for
// before) or the time limit passes.
class StateWatch
{
public:
    KivoWheelchairConnection::StateCallback callback()
    {
        return [this](State state) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_states.push_back(state);
            }
            QMetaObject::invokeMethod(&m_loop, "quit", Qt::QueuedConnection);
        };
    }

    bool waitFor(State wanted)
    {
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &m_loop, [&] {
            timedOut = true;
            m_loop.quit();
        });
        limit.start(WaitLimitMs);
        while (!take(wanted)) {
            if (timedOut)
                return false;
            m_loop.exec();
        }
        return true;
    }

private:
    bool take(State wanted)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (m_next < m_states.size())
            if (m_states[m_next++] == wanted)
                return true;
        return false;
    }

    QEventLoop m_loop;
    std::mutex m_mutex;
    std::vector<State> m_states;
    std::size_t m_next = 0;
};

QString addressOf(const KivoWheelchair& chair)
{
    return QString::fromStdString(chair.address);
}

// Texts a chair reports reach the terminal escaped.
QString shown(const std::string& text)
{
    return QString::fromStdString(PayloadText::escaped(text));
}

QString nodeText(const VersionInformation::NodeVersionRecord& node)
{
    QString text = QStringLiteral("%1, module type %2, hardware %3.%4")
                       .arg(shown(node.description))
                       .arg(node.moduleType)
                       .arg(node.hardwareVersionMajor)
                       .arg(node.hardwareVersionMinor);
    for (const VersionInformation::ApplicationRecord& application : node.applications)
        if (application.slot == node.currentApplicationSlot)
            text += QStringLiteral(", running application %1 version %2.%3.%4 build %5")
                        .arg(application.applicationId)
                        .arg(application.softwareVersionMajor)
                        .arg(application.softwareVersionMinor)
                        .arg(application.softwareRevision)
                        .arg(application.softwareBuild);
    return text;
}

int scan(ToolKit::Kind kit, bool full, QTextStream& out)
{
    ChairMachine machine(kit);
    if (machine.reportUnavailable(out))
        return 1;
    const QList<KivoWheelchair> chairs = machine.manager().discoverDevices(KivoWheelchair::Bluetooth, full);
    for (const KivoWheelchair& chair : chairs)
        out << addressOf(chair) << " " << shown(chair.name) << "\n";
    out << "found " << chairs.size() << "\n";
    return 0;
}

bool handshake(KivoWheelchairConnection& connection, QTextStream& out)
{
    const auto version = connection.sync_transaction<ToolVersion>();
    if (!isReplyOk(version))
        return false;
    out << "interface: protocol " << int(version->protocolVersion) << ", powered " << int(version->powered)
        << ", firmware-upgrade mode " << int(version->firmwareUpgradeMode) << ", programming "
        << int(version->programming) << "\n";
    return true;
}

bool ladder(KivoWheelchairConnection& connection, QTextStream& out)
{
    if (!handshake(connection, out))
        return false;
    const auto heartbeat = connection.sync_transaction<Heartbeat>();
    if (!isReplyOk(heartbeat))
        return false;
    out << "heartbeat: power " << int(heartbeat->power) << ", firmware upgrade " << int(heartbeat->firmwareUpgrade)
        << "\n";
    const auto nodes = connection.sync_transaction<RequestNodeId>();
    if (!isReplyOk(nodes))
        return false;
    out << "nodes:";
    for (const NodeIdEntry& entry : nodes->entries)
        out << " " << int(entry.nodeId);
    out << "\n";
    for (const NodeIdEntry& entry : nodes->entries) {
        const auto version
            = connection.sync_transaction<RequestVersionInfo>(entry.nodeId, VersionInformation::NodeVersionInfo);
        if (!isReplyOk(version) || !version->nodeVersion)
            return false;
        out << "node " << int(entry.nodeId) << ": " << nodeText(*version->nodeVersion) << "\n";
    }
    return true;
}

// The chair reboots into normal mode and calls back; its link is taken over.
bool reboot(ChairMachine& machine, KivoWheelchairConnection& connection, StateWatch& states, QTextStream& out)
{
    KivoTransportManager& manager = machine.manager();
    if (!manager.listen(KivoWheelchair::Bluetooth, {}) || !machine.awaitListeningService() || !connection.listen())
        return false;
    const auto switched = connection.sync_transaction<RequestModeSwitch>(RequestModeSwitch::NormalMode);
    if (!isReplyOk(switched) || switched->statusCode != 0)
        return false;
    out << "mode switch: accepted\n";
    const bool back = states.waitFor(State::Disconnected) && states.waitFor(State::Connected);
    connection.stopListen();
    manager.stopListening(KivoWheelchair::Bluetooth);
    if (!back)
        return false;
    out << "called back: link taken over\n";
    return handshake(connection, out);
}

int info(ToolKit::Kind kit, const QString& address, bool rebootToo, QTextStream& out)
{
    ChairMachine machine(kit);
    if (machine.reportUnavailable(out))
        return 1;
    KivoTransportManager& manager = machine.manager();
    // The list the user picks from; a key found by it may be paired.
    KivoWheelchair chair;
    for (const KivoWheelchair& found : manager.discoverDevices(KivoWheelchair::Bluetooth, false))
        if (addressOf(found).compare(address, Qt::CaseInsensitive) == 0)
            chair = found;
    if (chair.address.empty()) {
        out << "no chair found at " << address << "\n";
        return 1;
    }
    StateWatch states; // outlives the connection it hears
    const std::shared_ptr<KivoWheelchairConnection> connection = manager.getConnection(chair);
    if (!connection || !connection->connect(states.callback()) || !states.waitFor(State::Connected)) {
        out << "not connected\n";
        return 1;
    }
    out << "connected: " << addressOf(chair) << " " << shown(chair.name) << "\n";
    const bool answered = ladder(*connection, out) && (!rebootToo || reboot(machine, *connection, states, out));
    if (!answered)
        out << "the chair did not answer\n";
    connection->disconnect();
    states.waitFor(State::Disconnected);
    return answered ? 0 : 1;
}

int run(const QStringList& given, QTextStream& out)
{
    QStringList args = given;
    const ToolKit::Kind kit = ToolKit::take(args);
    const QString action = ToolArgs::at(args, 0, "action (scan or info)");
    std::function<int()> work;
    if (action == QLatin1String("scan")) {
        bool full = false;
        for (int i = 1; i < args.size(); ++i) {
            if (args.at(i) != QLatin1String("--full"))
                throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(i)));
            full = true;
        }
        work = [&out, kit, full] { return scan(kit, full, out); };
    } else if (action == QLatin1String("info")) {
        const QString address = ToolArgs::at(args, 1, "chair address");
        if (QBluetoothAddress(address).isNull())
            throw ToolUsageError(QStringLiteral("not a Bluetooth address: %1").arg(address));
        bool rebootToo = false;
        for (int i = 2; i < args.size(); ++i) {
            if (args.at(i) != QLatin1String("--reboot"))
                throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(i)));
            rebootToo = true;
        }
        work = [&out, kit, address, rebootToo] { return info(kit, address, rebootToo, out); };
    } else {
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    }
    // The layers' debug lines would bury the results; the simulated radio needs
    // no system Bluetooth daemon (main.cpp drops Qt's uncategorised warning
    // that none runs, these rules Qt Bluetooth's own categories).
    QLoggingCategory::setFilterRules(QStringLiteral("log.wcl.debug=false\nlog.bluetooth.debug=false\n"
                                                    "log.transport.bt.debug=false\nlog.transport.debug=false\n"
                                                    "log.comms.debug=false\nkivo.chairsim.info=false\n"
                                                    "qt.bluetooth*=false"));
    return work();
}

const ToolCommandRegistration registration({
    QStringLiteral("chair"),
    QStringLiteral("chair scan [--full]               (chairs in reach of the simulated radio)\n"
                   "chair info <address> [--reboot]   (handshake, heartbeat, nodes and versions)\n"
                   "chair <action> ... --kit bluez|simulated  (the radio; default: the Bluetooth/Kit setting)"),
    run,
});

} // namespace
