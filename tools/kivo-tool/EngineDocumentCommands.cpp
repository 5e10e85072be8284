// kivo-tool engine read and engine open: the engine's own read task against
// the simulated chair, and its open of a saved image.
//   engine read <address> [--profile <chair profile .json>] [--save <file.kci>]
//               [--key <key string>] [--values]
//       queues "connect" (the address, reading at once) as the GUI does;
//       the engine's progress texts and percentages go to stderr, then
//       "read <handle>" when the document was read and "finished connect
//       ok|failed <code>". --save writes the read document to the file,
//       --values prints the read set's values as "chair read --values" does.
//   engine open <file.kci> [--key <key string>] [--values]
//       queues "open" with the file; "opened <handle>", "finished open
//       ok|failed <code>", and with --values the opened set's values.
// --key is the document key for this run only. Exit 0 only when the task
// finished successfully (and the save, when asked, was written).
#include "EngineDocumentCommands.h"

#include "DocumentKeyOverride.h"
#include "EngineMachine.h"
#include "ParameterValueLines.h"
#include "ToolCommand.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <atomic>
#include <memory>

namespace {

struct Options
{
    QString target;
    QString profile;
    QString save;
    QString key;
    bool values = false;
};

Options parse(const QStringList& args, bool isRead)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--values")) {
            options.values = true;
        } else if (arg == QLatin1String("--key")) {
            options.key = ToolArgs::at(args, ++i, "value of --key");
            DocumentKeyOverride::checkShape(options.key);
        } else if (isRead && arg == QLatin1String("--profile")) {
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        } else if (isRead && arg == QLatin1String("--save")) {
            options.save = ToolArgs::at(args, ++i, "file to save");
        } else if (arg.startsWith(QLatin1String("--")) || !options.target.isEmpty()) {
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            options.target = arg;
        }
    }
    if (options.target.isEmpty())
        throw ToolUsageError(isRead ? QStringLiteral("missing chair address") : QStringLiteral("missing file"));
    return options;
}

KivoChairSim::ChairProfile profileOf(const Options& options)
{
    if (options.profile.isEmpty())
        return KivoChairSim::ChairProfile::sample();
    QString error;
    const std::optional<KivoChairSim::ChairProfile> loaded = KivoChairSim::ChairProfile::fromFile(options.profile, &error);
    if (!loaded)
        throw ToolUsageError(QStringLiteral("not a chair profile: %1").arg(error));
    return *loaded;
}

// Runs the task by name as the GUI queues it; when it finished, then runs
// after on the engine thread with its outcome and the handle of the
// document it made (0 for none). The exit code is after's answer.
int runDocumentTask(EngineMachine& machine, const QString& task, const QVariantList& arguments,
                    std::function<bool(KivoEngine&, bool ok, uint handle)> after, QTextStream& out)
{
    KivoEngine& engine = machine.engine();
    QTextStream err(stderr);
    std::atomic<int> exitCode{-1};
    std::atomic<uint> handle{0};
    const auto direct = Qt::DirectConnection;
    // Printed from the engine thread; the tool's thread only waits.
    QObject::connect(&engine, &KivoEngine::progressStart, &engine,
                     [&err](QString title, int) { err << "progress " << title << "\n" << Qt::flush; }, direct);
    QObject::connect(&engine, &KivoEngine::progressUpdate, &engine,
                     [&err](int progress, int, QString title) {
                         err << "progress " << progress << "%";
                         if (!title.isEmpty())
                             err << " " << title;
                         err << "\n" << Qt::flush;
                     },
                     direct);
    QObject::connect(&engine, &KivoEngine::documentRead, &engine, [&out, &handle](uint read) {
        handle = read;
        out << "read " << read << "\n";
    }, direct);
    QObject::connect(&engine, &KivoEngine::documentOpened, &engine, [&out, &handle, task](uint opened) {
        if (task == QLatin1String("open"))
            handle = opened;
        out << "opened " << opened << "\n";
    }, direct);
    QObject::connect(&engine, &KivoEngine::cliTaskMessage, &engine,
                     [&out](QVariant message) { out << "message " << message.toString() << "\n"; }, direct);
    QObject::connect(&engine, &KivoEngine::taskFinished, &engine,
                     [&](bool ok, QVariant, int code, QString text, QVariant, QString name) {
                         if (name != task)
                             return;
                         printFinished(out, name, ok, code, text);
                         const uint made = handle;
                         engine.enqueue(QueueItem::function([&exitCode, &after, ok, made](KivoEngine* e) {
                             const bool done = after(*e, ok, made);
                             exitCode = ok && done ? 0 : 1;
                         }));
                     },
                     direct);
    if (!machine.startOrReport(out))
        return 1;
    engine.enqueue(QueueItem::fromVariants(task, QueuePriority::DEFAULT, QueueNotify::NOTIFY, arguments));
    return waitForExitCode(exitCode, out, task == QLatin1String("open") ? "the open" : "the read");
}

} // namespace

int runEngineRead(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args, true);
    const DocumentKeyOverride key(options.key);
    EngineMachine machine(kit, profileOf(options));
    return runDocumentTask(
        machine, QStringLiteral("connect"), {options.target, true},
        [&options, &out](KivoEngine& engine, bool ok, uint handle) {
            const std::shared_ptr<Kivo::System> system = engine.getSystem(handle);
            bool saved = true;
            if (ok && system && !options.save.isEmpty()) {
                saved = system->writeToFile(options.save);
                out << (saved ? "saved " : "not saved ") << options.save << "\n";
            }
            if (ok && system && options.values && system->parameterSet())
                printParameterValues(*system->parameterSet(), out);
            engine.clearTaskError();
            engine.disconnectRemoteConnection(true);
            return ok && system && saved;
        },
        out);
}

int runEngineOpen(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args, false);
    const DocumentKeyOverride key(options.key);
    EngineMachine machine(kit);
    return runDocumentTask(
        machine, QStringLiteral("open"), {options.target},
        [&options, &out](KivoEngine& engine, bool ok, uint handle) {
            const std::shared_ptr<Kivo::ParameterSet> set = engine.parameterSet(handle);
            if (ok && set && options.values)
                printParameterValues(*set, out);
            return ok && set;
        },
        out);
}
