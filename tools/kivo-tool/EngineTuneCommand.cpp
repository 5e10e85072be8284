// kivo-tool engine tune <address> alc|gyro|joystick [--node <id>]|sip-and-puff
//     [--profile <chair profile .json>] [--for <seconds>] [--commit]
// Connects and reads the chair (which switches live update on, as the
// procedures need), runs one tuning procedure, prints each change of its
// status on stderr and its results on stdout ("name value" lines). A gyro
// calibration runs until the chair reports it finished; ALC, sip and puff
// and joystick shaping run until they are interrupted, after --for seconds
// (3 unless told). Joystick shaping takes the first shapeable joystick
// unless --node names one; --commit writes its four shaping values (the
// largest deflection seen per direction) into the chair's program. A gyro
// calibration's results go into the program as it finishes, with or
// without --commit. Exit 0 only when the procedure ran to its end; one that
// cannot run prints its code and meaning and exits 1.
#include "EngineDocumentCommands.h"
#include "EngineMachine.h"
#include "EngineTuneCommand.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ChairTuningMessages.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace {

using namespace KivoComms::ChairTuning;

constexpr int DefaultRunSeconds = 3;
constexpr int MaxRunSeconds = 100;

enum class Procedure { Alc, Gyro, Joystick, SipAndPuff };

struct Options
{
    QString address;
    Procedure procedure = Procedure::Alc;
    int node = -1;
    QString profile;
    int seconds = DefaultRunSeconds;
    bool commit = false;
};

int number(const QStringList& args, int i, const char* what, int low, int high)
{
    bool ok = false;
    const int value = ToolArgs::at(args, i, what).toInt(&ok);
    if (!ok || value < low || value > high)
        throw ToolUsageError(QStringLiteral("%1 takes %2 to %3, not %4").arg(what).arg(low).arg(high).arg(args.at(i)));
    return value;
}

Options parse(const QStringList& args)
{
    Options options;
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--profile"))
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        else if (arg == QLatin1String("--node"))
            options.node = number(args, ++i, "--node", 0, 255);
        else if (arg == QLatin1String("--for"))
            options.seconds = number(args, ++i, "--for", 1, MaxRunSeconds);
        else if (arg == QLatin1String("--commit"))
            options.commit = true;
        else if (arg.startsWith(QLatin1String("--")))
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        else
            positional << arg;
    }
    if (positional.size() < 2)
        throw ToolUsageError(positional.isEmpty() ? QStringLiteral("missing chair address")
                                                  : QStringLiteral("missing procedure (alc, gyro, joystick, sip-and-puff)"));
    if (positional.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(positional.at(2)));
    options.address = ToolArgs::bluetoothAddress(positional.at(0));
    const QString procedure = positional.at(1);
    if (procedure == QLatin1String("alc"))
        options.procedure = Procedure::Alc;
    else if (procedure == QLatin1String("gyro"))
        options.procedure = Procedure::Gyro;
    else if (procedure == QLatin1String("joystick"))
        options.procedure = Procedure::Joystick;
    else if (procedure == QLatin1String("sip-and-puff"))
        options.procedure = Procedure::SipAndPuff;
    else
        throw ToolUsageError(QStringLiteral("unknown procedure: %1 (alc, gyro, joystick, sip-and-puff)").arg(procedure));
    if (options.node >= 0 && options.procedure != Procedure::Joystick)
        throw ToolUsageError(QStringLiteral("--node is for joystick shaping only"));
    return options;
}

// What the procedure reported, from the engine thread or the link's worker:
// a stderr line for each change, the last record of each kind, the largest
// joystick deflection per direction.
class Follower
{
public:
    void alc(const ALCTuningStatusData& d)
    {
        report(QStringLiteral("ALC M1 %1 %2 %, M2 %3 %4 %")
                   .arg(QString::fromLatin1(alcMotorStatusName(d.m1Status)))
                   .arg(d.m1Progress * 100 / 255)
                   .arg(QString::fromLatin1(alcMotorStatusName(d.m2Status)))
                   .arg(d.m2Progress * 100 / 255),
               [&] { m_alc = d; });
    }
    void gyro(const GyroTuningStatusData& d)
    {
        report(QStringLiteral("gyro %1, %2 remaining")
                   .arg(QString::fromLatin1(gyroCalibrationStateName(d.state)))
                   .arg(d.timeRemaining),
               [&] { m_gyro = d; });
    }
    void sipAndPuff(const SipAndPuffStatusData& d)
    {
        report(QStringLiteral("sip and puff %1 % state %2").arg(d.pressurePercentage).arg(d.state),
               [&] { m_sipAndPuff = d; });
    }
    void joystick(const JoystickShapingStatusData& d)
    {
        report(QStringLiteral("joystick X %1 Y %2").arg(d.joystickX).arg(d.joystickY), [&] {
            m_joystick = d;
            m_left = std::max(m_left, -d.joystickX);
            m_right = std::max(m_right, d.joystickX);
            m_forward = std::max(m_forward, d.joystickY);
            m_reverse = std::max(m_reverse, -d.joystickY);
        });
    }
    void error(const QString& what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failed = true;
        ToolConsole::printError(QStringLiteral("engine"), what);
    }

    bool failed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failed;
    }
    bool gyroFinished() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_gyro && m_gyro->state == CalibrationFinished;
    }
    // The shaping values: left, right, forward, reverse.
    std::array<double, 4> shaping() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return {m_left, m_right, m_forward, m_reverse};
    }
    void printResults(Procedure procedure, QTextStream& out) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto line = [&out](const char* name, const QString& value) { out << name << ' ' << value << '\n'; };
        if (procedure == Procedure::Alc && m_alc) {
            line("m1Status", QString::fromLatin1(alcMotorStatusName(m_alc->m1Status)));
            line("m2Status", QString::fromLatin1(alcMotorStatusName(m_alc->m2Status)));
            line("m1EstimatedResistance", QString::number(m_alc->m1EstimatedResistance / 65536.0));
            line("m2EstimatedResistance", QString::number(m_alc->m2EstimatedResistance / 65536.0));
        } else if (procedure == Procedure::Gyro && m_gyro) {
            line("state", QString::fromLatin1(gyroCalibrationStateName(m_gyro->state)));
            line("turnDemandPerDps", QString::number(int32_t(m_gyro->turnDemandPerDps) / 65536.0));
            line("rotationalOffsetX", QString::number(int32_t(m_gyro->rotationalOffsetX) / 65536.0));
            line("rotationalOffsetY", QString::number(int32_t(m_gyro->rotationalOffsetY) / 65536.0));
        } else if (procedure == Procedure::SipAndPuff && m_sipAndPuff) {
            line("pressurePercentage", QString::number(m_sipAndPuff->pressurePercentage));
            line("state", QString::number(m_sipAndPuff->state));
        } else if (procedure == Procedure::Joystick && m_joystick) {
            line("prefix", QString::number(m_joystick->prefix));
            line("left", QString::number(m_left));
            line("right", QString::number(m_right));
            line("forward", QString::number(m_forward));
            line("reverse", QString::number(m_reverse));
        }
        out.flush();
    }

private:
    template <typename Keep>
    void report(const QString& text, Keep keep)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        keep();
        if (text != m_lastLine)
            ToolConsole::printLine(text);
        m_lastLine = text;
    }

    mutable std::mutex m_mutex;
    QString m_lastLine;
    bool m_failed = false;
    std::optional<ALCTuningStatusData> m_alc;
    std::optional<GyroTuningStatusData> m_gyro;
    std::optional<SipAndPuffStatusData> m_sipAndPuff;
    std::optional<JoystickShapingStatusData> m_joystick;
    double m_left = 0, m_right = 0, m_forward = 0, m_reverse = 0;
};

void follow(KivoEngine& engine, Follower& follower)
{
    const auto direct = Qt::DirectConnection;
    QObject::connect(&engine, &KivoEngine::aLCTuningStatusDataChanged, &engine,
                     [&follower](ALCTuningStatusData d) { follower.alc(d); }, direct);
    QObject::connect(&engine, &KivoEngine::gyroTuningStatusDataChanged, &engine,
                     [&follower](GyroTuningStatusData d) { follower.gyro(d); }, direct);
    QObject::connect(&engine, &KivoEngine::sipAndPuffStatusDataChanged, &engine,
                     [&follower](SipAndPuffStatusData d) { follower.sipAndPuff(d); }, direct);
    QObject::connect(&engine, &KivoEngine::joystickShapingStatusDataChanged, &engine,
                     [&follower](JoystickShapingStatusData d) { follower.joystick(d); }, direct);
    QObject::connect(&engine, &KivoEngine::sipAndPuffError, &engine,
                     [&follower] { follower.error(QStringLiteral("the chair stopped answering the sip-and-puff status")); },
                     direct);
    QObject::connect(&engine, &KivoEngine::joystickShapingError, &engine,
                     [&follower] { follower.error(QStringLiteral("the joystick-shaping status failed or came from another joystick")); },
                     direct);
}

// Serves the engine thread's events for ms: the repeating status request
// reports meanwhile, a queued interrupt runs.
void serve(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int tuningTypeOf(Procedure procedure)
{
    switch (procedure) {
    case Procedure::Alc:
        return EngineError::ALCTuning;
    case Procedure::Gyro:
        return EngineError::GyroTuning;
    case Procedure::SipAndPuff:
        return EngineError::SipAndPuffTuning;
    default:
        return EngineError::JoystickShapingTuning;
    }
}

// Runs the procedure on the engine thread, inside the task that follows
// the read. True when it ran to its end.
bool runProcedure(KivoEngine& engine, const Options& options, Follower& follower, QTextStream& out)
{
    engine.clearTaskError();
    const int runMs = options.seconds * 1000;
    bool started = false;
    uint8_t prefix = 0;
    switch (options.procedure) {
    case Procedure::Alc: {
        // The loop holds this thread: it ends itself once the time is up.
        QElapsedTimer elapsed;
        elapsed.start();
        const auto stopper = QObject::connect(&engine, &KivoEngine::aLCTuningStatusDataChanged, &engine,
                                              [&engine, &elapsed, runMs](ALCTuningStatusData) {
                                                  if (elapsed.elapsed() >= runMs)
                                                      engine.tuningRun().requestInterrupt();
                                              },
                                              Qt::DirectConnection);
        started = engine.startALCTuning();
        QObject::disconnect(stopper);
        break;
    }
    case Procedure::Gyro:
        started = engine.startGyroTuning();
        break;
    case Procedure::SipAndPuff:
        started = engine.startSipAndPuffTuning();
        break;
    case Procedure::Joystick: {
        int node = options.node;
        if (node < 0) {
            const auto system = engine.remoteSystem();
            const auto joysticks = system ? system->shapeableJoystickNodes() : std::vector<std::shared_ptr<Kivo::Node>>();
            if (joysticks.empty()) {
                ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the chair has no shapeable joystick"));
                return false;
            }
            node = joysticks.front()->nodeId();
        }
        const std::optional<uint8_t> found = engine.joystickShapingPrefixFromNodeId(uint8_t(node));
        if (!found) {
            ToolConsole::printError(QStringLiteral("engine"),
                                    QStringLiteral("node %1 has no single joystick-shaping channel").arg(node));
            return false;
        }
        prefix = *found;
        started = engine.startJoystickShaping(uint8_t(node));
        break;
    }
    }
    if (!started) {
        printEngineFailure(QStringLiteral("the tuning procedure failed"), engine.taskErrorCode(),
                           QVariant(tuningTypeOf(options.procedure)), engine.taskErrorString());
        // What the chair reported before (a calibration whose results could not be set).
        follower.printResults(options.procedure, out);
        return false;
    }
    if (options.procedure == Procedure::SipAndPuff || options.procedure == Procedure::Joystick) {
        serve(runMs);
        engine.interruptChairTuning();
    }
    bool done = !follower.failed();
    if (options.procedure == Procedure::Gyro && !follower.gyroFinished()) {
        ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the gyro calibration did not finish"));
        done = false;
    }
    follower.printResults(options.procedure, out);
    if (done && options.commit && options.procedure == Procedure::Joystick) {
        const auto [left, right, forward, reverse] = follower.shaping();
        done = engine.commitJoystickShapingResults(prefix, left, right, forward, reverse);
        // Live update takes the values to the chair.
        serve(500);
        ToolConsole::printLine(done ? QStringLiteral("shaping values committed") : QStringLiteral("commit refused"));
    }
    return done;
}

} // namespace

int runEngineTune(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args);
    EngineMachine machine(kit, chairProfileFromFile(options.profile));
    Follower follower;
    follow(machine.engine(), follower);
    return runChairRead(
        machine, options.address,
        [&](KivoEngine& engine, bool ok, const std::shared_ptr<Kivo::System>& system) {
            if (!ok || !system)
                return false;
            return runProcedure(engine, options, follower, out);
        },
        out);
}
