// kivo-tool engine read and engine open: the engine's own read task against
// the simulated chair, and its open of a saved image (the texts of their help
// are in EngineCommand.cpp). Progress and the closing summary go to stderr;
// stdout holds the value lines of --values and nothing else.
#include "EngineDocumentCommands.h"

#include "DocumentKeyOverride.h"
#include "EngineMachine.h"
#include "ParameterValueLines.h"
#include "ToolCommand.h"
#include "ToolConsole.h"
#include "ToolProgress.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QFileInfo>
#include <QMetaEnum>

#include <atomic>
#include <memory>

namespace {

// Runs two engine tasks by name, a connect that reads the chair and an open of a file, and prints
// what they leave. Both commands go through runDocumentTask, which listens to the engine's
// signals, starts the machine, queues the task and blocks until an exit code is stored. The code
// comes from a callback queued to the engine once the task has finished, so the document is used
// there and not on the waiting thread. runChairRead wraps this for the read: it looks up the
// system, runs its own callback, then clears the task error and closes the link.
struct Options
{
    QString target;
    QString profile;
    QString save;
    QString key;
    bool values = false;
};

// Starts at index 1 because args.at(0) is the form itself. With isRead false, --profile and --save
// match no branch of their own and end as unexpected arguments.
Options parse(const QStringList& args, bool isRead)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--values")) {
            options.values = true;
        } else if (arg == QLatin1String("--key")) {
            // The increment steps over the option's value, so the loop never takes that value for
            // a target or another option.
            options.key = ToolArgs::at(args, ++i, "value of --key");
            DocumentKeyOverride::checkShape(options.key);
        } else if (isRead && arg == QLatin1String("--profile")) {
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        } else if (isRead && arg == QLatin1String("--save")) {
            options.save = ToolArgs::at(args, ++i, "file to save");
        } else if (arg.startsWith(QLatin1String("--")) || !options.target.isEmpty()) {
            // Also reached by a second positional argument: for "A B", A becomes the target and B
            // is refused.
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            options.target = arg;
        }
    }
    if (options.target.isEmpty())
        throw ToolUsageError(isRead ? QStringLiteral("missing chair address") : QStringLiteral("missing file"));
    // For an open both paths are still empty here, since only a read accepts the two options.
    ToolArgs::distinctOutput(options.save, {options.profile});
    return options;
}

// The summary a person reads at the end, on stderr: the chair, its modules,
// the program and where it went.
void printSummary(const Kivo::System& system, const QString& chairLine, const QString& savedTo)
{
    ToolConsole::printLine(chairLine);
    // One snapshot serves both the count and the loop, so the number printed matches the modules
    // listed under it.
    const auto nodes = system.nodeSnapshot();
    ToolConsole::printLine(QStringLiteral("modules: %1").arg(nodes.size()));
    for (const auto& node : nodes)
        ToolConsole::printLine(QStringLiteral("  %1 %2, serial %3")
                                   .arg(node->nodeId())
                                   .arg(node->variantName(), node->serialNumberText()));
    const std::shared_ptr<Kivo::ParameterSet> set = system.parameterSet();
    if (!set) {
        ToolConsole::printLine(QStringLiteral("program: none"));
    } else {
        // Only the first issue is named. The invalid parameters are counted separately, so the
        // line can report both.
        const Kivo::ParameterSet::WellFormed issue = set->firstWellFormednessIssue();
        const QString formed = issue == Kivo::ParameterSet::WellFormed::Ok
            ? QStringLiteral("well formed")
            : QStringLiteral("not well formed: %1")
                  .arg(QLatin1String(QMetaEnum::fromType<Kivo::ParameterSet::WellFormed>().valueToKey(int(issue))));
        ToolConsole::printLine(QStringLiteral("program: %1, %2 invalid, %3")
                                   .arg(counted(qint64(set->parameters().size()), "parameter", "parameters"))
                                   .arg(set->invalidParameters().size())
                                   .arg(formed));
    }
    // An empty savedTo means that nothing was saved, either because it was not asked for or
    // because the save failed.
    if (!savedTo.isEmpty())
        ToolConsole::printLine(QStringLiteral("saved: %1").arg(QFileInfo(savedTo).absoluteFilePath()));
}

} // namespace

KivoChairSim::ChairProfile chairProfileFromFile(const QString& path)
{
    if (path.isEmpty())
        return KivoChairSim::ChairProfile::sample();
    ToolArgs::regularFile(path);
    QString error;
    // The loader reports failure by an empty optional and puts the reason in error, which goes
    // into the usage error below.
    const std::optional<KivoChairSim::ChairProfile> loaded = KivoChairSim::ChairProfile::fromFile(path, &error);
    if (!loaded)
        throw ToolUsageError(QStringLiteral("not a chair profile: %1").arg(error));
    return *loaded;
}

int runDocumentTask(EngineMachine& machine, const QString& task, const QVariantList& arguments,
                    const QString& failing, std::function<bool(KivoEngine&, bool ok, uint handle)> after,
                    QTextStream& out)
{
    KivoEngine& engine = machine.engine();
    // -1 stands for no result yet; the queued callback later stores 0 or 1. It is atomic because
    // one thread writes it while another waits on it.
    std::atomic<int> exitCode{-1};
    std::atomic<uint> handle{0};
    // Direct slots run in the thread that emits the signal, so they need no event loop in the
    // thread the engine object belongs to.
    const auto direct = Qt::DirectConnection;
    ToolProgress& progress = machine.progress();
    // Heard on the engine thread; the tool's thread only waits.
    QObject::connect(&engine, &KivoEngine::documentRead, &engine, [&handle](uint read) { handle = read; }, direct);
    // An opened document counts only for the open task. For a connect the handle comes from
    // documentRead alone.
    QObject::connect(&engine, &KivoEngine::documentOpened, &engine, [&handle, task](uint opened) {
        if (task == QLatin1String("open"))
            handle = opened;
    }, direct);
    followEngineMessages(engine, [](const QString& sentence) { ToolConsole::printLine(sentence); });
    QObject::connect(&engine, &KivoEngine::taskFinished, &engine,
                     [&](bool ok, QVariant, int code, QString text, QVariant data, QString name) {
                         // Other tasks may finish on the same engine. Without this test their
                         // outcome would be taken for the awaited one.
                         if (name != task)
                             return;
                         progress.end();
                         // The engine connects only to a chair its radio has found.
                         if (!ok && code == 0 && text.isEmpty() && task == QLatin1String("connect"))
                             text = QStringLiteral("no chair with that address is in range");
                         if (!ok)
                             printEngineFailure(failing, code, data, text);
                         // Copied now, so a document signal that comes later cannot change the
                         // handle that after receives.
                         const uint made = handle;
                         // Queued instead of called inside the signal handler. The item holds
                         // after and exitCode by reference, which works because this function
                         // waits for the exit code before it returns.
                         engine.enqueue(QueueItem::function([&exitCode, &after, ok, made](KivoEngine* e) {
                             const bool done = after(*e, ok, made);
                             // Stored last, since this write ends the wait. It is 0 only if both
                             // succeeded: a good task whose after returned false gives 1.
                             exitCode = ok && done ? 0 : 1;
                         }));
                     },
                     direct);
    // The signals are connected before the start, so none that the task sends can be missed.
    if (!machine.startOrReport(out))
        return 1;
    // The name queued here is the one the taskFinished handler compares with; both come from task.
    engine.enqueue(QueueItem::fromVariants(task, QueuePriority::DEFAULT, QueueNotify::NOTIFY, arguments));
    const int code = waitForExitCode(exitCode, out, task == QLatin1String("open") ? "the open" : "the read");
    out.flush();
    return code;
}

int runChairRead(EngineMachine& machine, const QString& address,
                 std::function<bool(KivoEngine&, bool ok, const std::shared_ptr<Kivo::System>&)> after, QTextStream& out)
{
    return runDocumentTask(
        machine, QStringLiteral("connect"), {address, true}, QStringLiteral("cannot read the chair at %1").arg(address),
        [after = std::move(after)](KivoEngine& engine, bool ok, uint handle) {
            // The handle is looked up only after a successful read, so a failed one passes a null
            // system to after.
            const std::shared_ptr<Kivo::System> system = ok ? engine.getSystem(handle) : nullptr;
            if (ok && !system)
                ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the read left no document"));
            // Runs before the clean-up below, because after may still need the document and the
            // engine's error details, as the save in runEngineRead does.
            const bool done = after(engine, ok, system);
            engine.clearTaskError();
            engine.disconnectRemoteConnection(true);
            // A read without a document fails even when after returns true, as the callback of
            // runEngineRead does for a null system.
            return system && done;
        },
        out);
}

int runEngineRead(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args, true);
    // Declared ahead of the machine, so it is in place when the engine is built and is destroyed
    // after it.
    const DocumentKeyOverride key(options.key);
    EngineMachine machine(kit, chairProfileFromFile(options.profile));
    const QString address = ToolArgs::bluetoothAddress(options.target);
    return runChairRead(
        machine, address,
        [&options, &out, address](KivoEngine& engine, bool, const std::shared_ptr<Kivo::System>& system) {
            // Starts as true so that a read without --save counts as a success.
            bool saved = true;
            // Through the engine's save, as the program saves the chair's program.
            if (system && !options.save.isEmpty()) {
                saved = engine.saveAs(system->handle(), options.save);
                if (!saved)
                    printEngineFailure(QStringLiteral("cannot save %1").arg(options.save), engine.taskErrorCode(),
                                       engine.taskErrorData(), engine.taskErrorString());
            }
            // The values are printed even when the save failed; only the exit code and the
            // summary's last line show that failure.
            if (system && options.values && system->parameterSet()) {
                printParameterValues(*system->parameterSet(), out);
                out.flush();
            }
            if (system)
                printSummary(*system, QStringLiteral("chair: %1 at %2").arg(system->name(), address),
                             saved ? options.save : QString());
            return saved;
        },
        out);
}

int runEngineOpen(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args, false);
    const DocumentKeyOverride key(options.key);
    EngineMachine machine(kit);
    // The callback keeps references to options and out, which stay alive because the call blocks
    // until the callback has run.
    return runDocumentTask(
        machine, QStringLiteral("open"), {options.target}, QStringLiteral("cannot open %1").arg(options.target),
        [&options, &out](KivoEngine& engine, bool ok, uint handle) {
            const std::shared_ptr<Kivo::System> system = ok ? engine.getSystem(handle) : nullptr;
            const std::shared_ptr<Kivo::ParameterSet> set = system ? system->parameterSet() : nullptr;
            if (set && options.values) {
                printParameterValues(*set, out);
                out.flush();
            }
            if (system)
                printSummary(*system, QStringLiteral("file: %1, chair %2").arg(options.target, system->systemName()),
                             QString());
            // A file that opens but holds no program still gets its summary, with "program: none",
            // and then exits with 1.
            return set != nullptr;
        },
        out);
}
