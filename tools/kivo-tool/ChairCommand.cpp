// kivo-tool chair: a chair reached as the program reaches one: over the simulated radio every
// group uses (ToolRadio.h) through the transport manager and the Bluetooth connection (with
// --kit bluez the chairs in reach of the machine's radio).
// What each action does and takes is the group's help text (kHelp below).
#include "ParameterValueLines.h"
#include "ToolCommand.h"
#include "ToolConsole.h"
#include "ToolKit.h"
#include "ToolRadio.h"

#include "simulator/SimulatedChair.h"

#include "comms/generators/ChairProgramReader.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/messages/Messages.h"
#include "comms/messages/PayloadText.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/system/System.h"

#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/stack/QtWCLThread.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace KivoComms;
using State = KivoWheelchairConnection::State;

constexpr int WaitLimitMs = 30000;

// The radio (with the simulated chair on the simulated kit) and the stack
// over it; the transport manager lives on the tool's thread.
class ChairMachine
{
public:
    explicit ChairMachine(ToolKit::Kind kind,
                          const KivoChairSim::ChairProfile& profile = KivoChairSim::ChairProfile::sample())
        : m_radio(kind, profile)
        , m_sim(m_radio.simulated())
        , m_stack(KivoBluetooth::BtStackSetup{m_radio.kit(), nullptr,
                                              std::make_shared<KivoBluetooth::KeepAwake>(nullptr)})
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
    bool reportUnavailable(QTextStream& out) const { return m_radio.reportUnavailable(out); }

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
    ToolRadio m_radio;
    std::shared_ptr<KivoBluetooth::SimBtKit> m_sim; // null over BlueZ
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

// Finds the chair at the address in the list the user picks from (a key found
// by it may be paired) and connects; null, with the reason on stderr, when
// either fails.
std::shared_ptr<KivoWheelchairConnection> connectTo(KivoTransportManager& manager, const QString& address,
                                                    StateWatch& states, QTextStream& report)
{
    KivoWheelchair chair;
    for (const KivoWheelchair& found : manager.discoverDevices(KivoWheelchair::Bluetooth, false))
        if (addressOf(found).compare(address, Qt::CaseInsensitive) == 0)
            chair = found;
    if (chair.address.empty()) {
        ToolConsole::printError(QStringLiteral("chair"), QStringLiteral("no chair found at %1").arg(address));
        return nullptr;
    }
    const std::shared_ptr<KivoWheelchairConnection> connection = manager.getConnection(chair);
    if (!connection || !connection->connect(states.callback()) || !states.waitFor(State::Connected)) {
        ToolConsole::printError(QStringLiteral("chair"), QStringLiteral("the chair at %1 did not connect").arg(address));
        return nullptr;
    }
    report << "connected: " << addressOf(chair) << " " << shown(chair.name) << "\n";
    return connection;
}

int info(ToolKit::Kind kit, const QString& address, bool rebootToo, QTextStream& out)
{
    ChairMachine machine(kit);
    if (machine.reportUnavailable(out))
        return 1;
    StateWatch states; // outlives the connection it hears
    const std::shared_ptr<KivoWheelchairConnection> connection = connectTo(machine.manager(), address, states, out);
    if (!connection)
        return 1;
    const bool answered = ladder(*connection, out) && (!rebootToo || reboot(machine, *connection, states, out));
    if (!answered)
        ToolConsole::printError(QStringLiteral("chair"), QStringLiteral("the chair did not answer"));
    connection->disconnect();
    states.waitFor(State::Disconnected);
    return answered ? 0 : 1;
}


QString nodeName(const Kivo::TreeNodeSource& node)
{
    if (!node.data())
        return QString();
    const Kivo::ParameterProperties properties = node.data()->properties();
    const auto name = properties.find(Kivo::ParameterPropertyRole::Name);
    return name == properties.end() ? QString() : name->second.toString();
}

std::size_t printTree(const Kivo::TreeNodeSource& node, int depth, QTextStream* out)
{
    std::size_t count = 1;
    if (out)
        *out << QString(2 * depth, QLatin1Char(' ')) << nodeName(node) << "\n";
    for (const auto& child : node.children())
        count += printTree(*child, depth + 1, out);
    return count;
}

int readProgram(ToolKit::Kind kit, const QString& address, const KivoChairSim::ChairProfile& profile, bool tree,
                bool values, QTextStream& out)
{
    QTextStream err(stderr);
    ChairMachine machine(kit, profile);
    if (machine.reportUnavailable(err))
        return 1;
    StateWatch states; // outlives the connection it hears
    const std::shared_ptr<KivoWheelchairConnection> connection = connectTo(machine.manager(), address, states, err);
    if (!connection)
        return 1;
    ChairProgramReader reader(*connection, [&err](const QString& line) { err << line << "\n" << Qt::flush; });
    std::shared_ptr<Kivo::ParameterSet> set;
    const std::shared_ptr<Kivo::System> system = reader.readSystem();
    if (system)
        set = reader.read();
    connection->disconnect();
    states.waitFor(State::Disconnected);
    if (!set) {
        ToolConsole::printError(QStringLiteral("chair"), QStringLiteral("read failed: %1").arg(reader.failure()));
        return 1;
    }
    system->setParameterSet(set);
    const Kivo::ParameterSet::WellFormed wellFormed = set->firstWellFormednessIssue();
    err << "validation: " << set->invalidParameters().size() << " invalid parameters, "
        << (wellFormed == Kivo::ParameterSet::WellFormed::Ok ? QStringLiteral("well formed")
                                                            : QStringLiteral("not well formed (%1)").arg(int(wellFormed)))
        << "\n";
    const std::shared_ptr<Kivo::TreeSource> source = system->treeSource();
    const Kivo::TreeNodeSource* root = source ? source->root() : nullptr;
    err << "tree: " << (root ? printTree(*root, 0, nullptr) : 0) << " nodes\n";
    if (values)
        printParameterValues(*set, out);
    if (tree && root)
        for (const auto& child : root->children())
            printTree(*child, 0, &out);
    return 0;
}

int run(const QStringList& given, QTextStream& out)
{
    QStringList args = given;
    const ToolKit::Kind kit = ToolKit::take(args);
    const QString action = ToolArgs::at(args, 0, "action (scan, info or read)");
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
        const QString address = ToolArgs::bluetoothAddress(ToolArgs::at(args, 1, "chair address"));
        bool rebootToo = false;
        for (int i = 2; i < args.size(); ++i) {
            if (args.at(i) != QLatin1String("--reboot"))
                throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(i)));
            rebootToo = true;
        }
        work = [&out, kit, address, rebootToo] { return info(kit, address, rebootToo, out); };
    } else if (action == QLatin1String("read")) {
        const QString address = ToolArgs::bluetoothAddress(ToolArgs::at(args, 1, "chair address"));
        bool tree = false;
        bool values = false;
        KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
        for (int i = 2; i < args.size(); ++i) {
            if (args.at(i) == QLatin1String("--tree")) {
                tree = true;
            } else if (args.at(i) == QLatin1String("--values")) {
                values = true;
            } else if (args.at(i) == QLatin1String("--profile")) {
                const QString path = ToolArgs::at(args, ++i, "chair profile");
                if (kit != ToolKit::Kind::Simulated)
                    throw ToolUsageError(QStringLiteral("--profile is for the simulated chair only"));
                ToolArgs::regularFile(path);
                QString error;
                const std::optional<KivoChairSim::ChairProfile> loaded
                    = KivoChairSim::ChairProfile::fromFile(path, &error);
                if (!loaded)
                    throw ToolUsageError(QStringLiteral("not a chair profile: %1").arg(error));
                profile = *loaded;
            } else {
                throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(i)));
            }
        }
        work = [&out, kit, address, profile, tree, values] {
            return readProgram(kit, address, profile, tree, values, out);
        };
    } else {
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    }
    return work();
}

const char* const kHelp = R"help(A chair reached as the program reaches one: over the simulated radio through
the transport manager and the Bluetooth connection (with --kit bluez the
chairs in reach of the machine's radio).
  scan [--full]        one line per chair found: address, name; then "found N"
                       (a short inquiry unless --full)
  info <address> [--reboot]
                       pairs and connects, then asks the handshake, heartbeat,
                       node list and each node's version; with --reboot the
                       chair is switched to normal mode, calls back after its
                       reboot, and the handshake is asked again
  read <address> [--profile <chair profile .json>] [--tree] [--values]
                       reads the chair's program into a parameter set, installs
                       it in the system (validation) and builds its tree; one
                       progress line per stage on stderr. --values prints the
                       values read ("0xPPIIIIII 0xVVVVVVVV", "0xPPIIIIII blob
                       <hex>"), --tree the tree's outline; --profile gives the
                       simulated chair another profile (simulator/PROFILES.md)
The simulated radio has the sample chair's access key, %CHAIR%, unpaired.
Exit 1 when the chair is not found, does not connect or does not answer.
Example:
  kivo-tool chair read %CHAIR% --values
)help";

const ToolCommandRegistration registration({
    QStringLiteral("chair"),
    QStringLiteral("chair scan [--full]               (chairs in reach of the simulated radio)\n"
                   "chair info <address> [--reboot]   (handshake, heartbeat, nodes and versions)\n"
                   "chair read <address> [--profile <chair profile .json>] [--tree] [--values]  (the program into a set and its tree)\n"
                   "chair <action> ... --kit bluez|simulated  (the radio; default: the Bluetooth/Kit setting)"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
