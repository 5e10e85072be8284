// kivo-tool engine live: reads the chair (which switches live update on),
// makes each --set edit through the parameter set as the views do, and waits
// until the chair acknowledged every packet; --values then reads the chair's
// program afresh and prints it. An edit the set refuses (unknown id, not
// live-updatable, a value it does not take or that is invalid) is one line on
// stderr naming the id; the other edits still go. Exit 0 only when every edit
// was sent and acknowledged.
#include "EngineDocumentCommands.h"

#include "EngineMachine.h"
#include "ParameterValueLines.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/ParameterDefinition.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/HandshakeMessages.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// How long the chair may take to acknowledge every packet.
constexpr int AcknowledgeLimitMs = 30000;
constexpr int AcknowledgePollMs = 20;

struct Edit
{
    uint32_t id = 0;
    uint32_t value = 0;
};

struct Options
{
    QString address;
    QString profile;
    std::vector<Edit> edits;
    bool values = false;
};

QString hex32(uint32_t value)
{
    return QString::asprintf("0x%08X", value);
}

uint32_t hexWord(const QString& text, const QString& arg)
{
    bool ok = false;
    const uint value = text.startsWith(QLatin1String("0x")) && text.size() > 2 && text.size() <= 10
        ? text.mid(2).toUInt(&ok, 16)
        : 0;
    if (!ok)
        throw ToolUsageError(QStringLiteral("--set takes 0xPPIIIIII=0xVVVVVVVV, not %1").arg(arg));
    return value;
}

Options parse(const QStringList& args)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--values")) {
            options.values = true;
        } else if (arg == QLatin1String("--profile")) {
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        } else if (arg == QLatin1String("--set")) {
            const QString edit = ToolArgs::at(args, ++i, "edit of --set");
            const QStringList parts = edit.split(QLatin1Char('='));
            if (parts.size() != 2)
                throw ToolUsageError(QStringLiteral("--set takes 0xPPIIIIII=0xVVVVVVVV, not %1").arg(edit));
            options.edits.push_back({hexWord(parts.at(0), edit), hexWord(parts.at(1), edit)});
        } else if (arg.startsWith(QLatin1String("--")) || !options.address.isEmpty()) {
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            options.address = ToolArgs::bluetoothAddress(arg);
        }
    }
    if (options.address.isEmpty())
        throw ToolUsageError(QStringLiteral("missing chair address"));
    if (options.edits.empty())
        throw ToolUsageError(QStringLiteral("engine live needs at least one --set"));
    return options;
}

void refuse(uint32_t id, const QString& why)
{
    ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("%1 refused: %2").arg(hex32(id), why));
}

// Whether an edit can go now: refused (a line on stderr) when the program
// has no such scalar or its metadata never lets it change live; Wait while
// the drive profile's live-update flags, which a heartbeat after the read
// sets, may still make it live-updatable. Engine thread.
enum class Readiness { Ready, Wait, Refused };

Readiness readiness(Kivo::ParameterSet& set, const Edit& edit, bool beatTaken)
{
    const Kivo::PId id = Kivo::PId::fromFullId(edit.id, false);
    const std::shared_ptr<Kivo::Parameter> parameter = set.findParameter(id);
    if (!parameter) {
        refuse(edit.id, QStringLiteral("the program has no such parameter"));
        return Readiness::Refused;
    }
    if (id.isBlob()) {
        refuse(edit.id, QStringLiteral("not a scalar parameter"));
        return Readiness::Refused;
    }
    if (!parameter->metaData().liveUpdatable) {
        refuse(edit.id, QStringLiteral("not live-updatable"));
        return Readiness::Refused;
    }
    if (parameter->property(Kivo::ParameterPropertyRole::LiveUpdatable).toBool())
        return Readiness::Ready;
    if (beatTaken) {
        refuse(edit.id, QStringLiteral("not live-updatable now"));
        return Readiness::Refused;
    }
    return Readiness::Wait;
}

// One edit as the views make it: the value through the parameter's own
// kind; a value that leaves it invalid is taken back (the views only write
// values that pass). Engine thread. The parameter when the edit stands.
std::shared_ptr<Kivo::Parameter> applyEdit(Kivo::ParameterSet& set, const Edit& edit)
{
    const std::shared_ptr<Kivo::Parameter> parameter = set.findParameter(Kivo::PId::fromFullId(edit.id, false));
    const Kivo::ScalarValue before = parameter->wordValue();
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(int32_t(edit.value)));
    if (uint32_t(parameter->wordValue().raw()) != edit.value) {
        parameter->setWordValue(before);
        refuse(edit.id, QStringLiteral("the parameter does not take %1").arg(hex32(edit.value)));
        return nullptr;
    }
    if (!parameter->isValid()) {
        parameter->setWordValue(before);
        refuse(edit.id, QStringLiteral("%1 is not a valid value").arg(hex32(edit.value)));
        return nullptr;
    }
    return parameter;
}

// The chair's latest heartbeat reply as the link keeps it; null without a link.
std::shared_ptr<const KivoComms::HeartbeatReply> latestBeat(KivoEngine& engine)
{
    const auto record = engine.connectionRecord();
    return record ? *record->lockedHeartbeatReply() : nullptr;
}

enum class Acknowledged { Waiting, All, Not };

} // namespace

int runEngineLive(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args);
    EngineMachine machine(kit, chairProfileFromFile(options.profile));
    const QString address = options.address;
    std::vector<std::shared_ptr<Kivo::Parameter>> edited;
    bool allTaken = true;
    std::shared_ptr<Kivo::ParameterSet> set;
    std::shared_ptr<const KivoComms::HeartbeatReply> beatAtRead;

    const int readCode = runDocumentTask(
        machine, QStringLiteral("connect"), {address, true}, QStringLiteral("cannot read the chair at %1").arg(address),
        [&](KivoEngine& engine, bool ok, uint handle) {
            const std::shared_ptr<Kivo::System> system = ok ? engine.getSystem(handle) : nullptr;
            set = system ? system->parameterSet() : nullptr;
            if (!set) {
                if (ok)
                    ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the read left no program"));
                return false;
            }
            ToolConsole::printLine(QStringLiteral("chair: %1 at %2").arg(system->name(), address));
            if (!engine.liveUpdateEnabled()) {
                ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("live update could not be switched on"));
                return false;
            }
            beatAtRead = latestBeat(engine);
            return true;
        },
        out);

    // The set takes the drive profile's live-update flags from the first
    // heartbeat after the read (its update queued on the engine's thread, so
    // it is known from the check after the one that saw the beat); two
    // periods without one leave them unknown.
    int code = readCode;
    if (code == 0) {
        std::vector<Edit> waiting = options.edits;
        bool beatSeen = false;
        QElapsedTimer timer;
        timer.start();
        while (code == 0 && !waiting.empty()) {
            const bool late = timer.elapsed() > 2 * KivoEngine::HeartbeatPeriodMs;
            code = machine.runStep(
                [&](KivoEngine* engine) {
                    const bool beatTaken = beatSeen;
                    beatSeen = beatSeen || latestBeat(*engine) != beatAtRead;
                    std::vector<Edit> still;
                    for (const Edit& edit : waiting) {
                        const Readiness ready = readiness(*set, edit, beatTaken);
                        if (ready == Readiness::Wait && late)
                            refuse(edit.id, QStringLiteral("live-update state not known yet"));
                        if (ready == Readiness::Wait && !late) {
                            still.push_back(edit);
                        } else if (ready == Readiness::Ready) {
                            if (const auto parameter = applyEdit(*set, edit))
                                edited.push_back(parameter);
                            else
                                allTaken = false;
                        } else {
                            allTaken = false;
                        }
                    }
                    waiting = still;
                    return true;
                },
                out, "the live-update check");
            if (code == 0 && !waiting.empty())
                QThread::msleep(AcknowledgePollMs);
        }
    }

    if (code == 0 && !edited.empty()) {
        // Each check runs as a task behind the packets queued before it.
        Acknowledged state = Acknowledged::Waiting;
        QElapsedTimer timer;
        timer.start();
        while (code == 0 && state == Acknowledged::Waiting && timer.elapsed() < AcknowledgeLimitMs) {
            code = machine.runStep(
                [&](KivoEngine* engine) {
                    std::size_t waiting = 0;
                    for (const auto& parameter : edited)
                        waiting += parameter->isDirty() ? 1 : 0;
                    const bool packetPending = engine->pendingTaskNames().contains(QStringLiteral("doLiveUpdatePacket"));
                    if (waiting == 0)
                        state = Acknowledged::All;
                    else if (!engine->liveUpdateEnabled() || !packetPending)
                        state = Acknowledged::Not;
                    if (state == Acknowledged::Not)
                        ToolConsole::printError(
                            QStringLiteral("engine"),
                            QStringLiteral("the chair did not acknowledge %1 of %2%3")
                                .arg(waiting)
                                .arg(counted(qint64(edited.size()), "edit", "edits"))
                                .arg(engine->liveUpdateEnabled() ? QString() : QStringLiteral("; live update is off")));
                    return true;
                },
                out, "the live update");
            if (state == Acknowledged::Waiting)
                QThread::msleep(AcknowledgePollMs);
        }
        if (code == 0 && state == Acknowledged::Waiting)
            ToolConsole::printError(QStringLiteral("engine"),
                                    QStringLiteral("the chair did not acknowledge every edit within %1 s")
                                        .arg(AcknowledgeLimitMs / 1000));
        if (code == 0 && state != Acknowledged::All)
            code = 1;
        if (code == 0)
            ToolConsole::printLine(QStringLiteral("live: %1 sent and acknowledged").arg(counted(qint64(edited.size()), "edit", "edits")));
    }

    if (code == 0 && options.values) {
        code = machine.runStep(
            [&out](KivoEngine* engine) {
                const std::shared_ptr<Kivo::System> remote = engine->remoteSystem();
                if (!remote || !engine->read(remote->handle())) {
                    printEngineFailure(QStringLiteral("cannot read the chair again"), engine->taskErrorCode(),
                                       engine->taskErrorData(), engine->taskErrorString());
                    return false;
                }
                const std::shared_ptr<Kivo::ParameterSet> set = engine->remoteSystem()->parameterSet();
                if (set)
                    printParameterValues(*set, out);
                out.flush();
                return set != nullptr;
            },
            out, "the read");
    }
    // The read may have connected even when it or the edits failed.
    machine.runStep(
        [](KivoEngine* engine) {
            engine->clearTaskError();
            engine->disconnectRemoteConnection(true);
            return true;
        },
        out, "the disconnect");
    if (code == 0 && !allTaken)
        code = 1;
    return code;
}
