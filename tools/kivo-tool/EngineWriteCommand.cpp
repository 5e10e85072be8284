// kivo-tool engine write and the chair-configuration and store forms: the
// engine's own tasks, queued by name one after the other as the user
// interface queues them, each question answered as EngineQuestions.h says.
// Progress and the summary go to stderr; stdout holds the value lines of
// --values and nothing else.
#include "EngineWriteCommand.h"

#include "DocumentKeyOverride.h"
#include "EngineMachine.h"
#include "EngineQuestions.h"
#include "ParameterValueLines.h"
#include "ToolCommand.h"
#include "ToolConsole.h"
#include "ToolProgress.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QFileInfo>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Options
{
    QStringList positional;
    QString profile;
    QString key;
    bool full = false;
    bool values = false;
};

Options parse(const QStringList& args, bool isWrite)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--profile")) {
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        } else if (isWrite && arg == QLatin1String("--key")) {
            options.key = ToolArgs::at(args, ++i, "value of --key");
            DocumentKeyOverride::checkShape(options.key);
        } else if (isWrite && arg == QLatin1String("--full")) {
            options.full = true;
        } else if (isWrite && arg == QLatin1String("--values")) {
            options.values = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            options.positional << arg;
        }
    }
    return options;
}

KivoChairSim::ChairProfile profileOf(const Options& options)
{
    if (options.profile.isEmpty())
        return KivoChairSim::ChairProfile::sample();
    QString error;
    const std::optional<KivoChairSim::ChairProfile> loaded
        = KivoChairSim::ChairProfile::fromFile(options.profile, &error);
    if (!loaded)
        throw ToolUsageError(QStringLiteral("not a chair profile: %1").arg(error));
    return *loaded;
}

// One task of a chain: its queue item (made when it is due, from what the
// steps before left), what its failure says and, for a task that asks,
// what its cancel by a question's "no" says.
struct Step
{
    QString task;
    std::function<QueueItem()> item;
    QString failing;
    QString declined = QString();
};

// Runs the steps as queued tasks, each once the one before finished well;
// then after on the engine thread. A failed task gets its sentence and ends
// the chain. Exit code 0 only when every task and after succeeded.
int runChain(EngineMachine& machine, const std::vector<Step>& steps, const std::function<bool(KivoEngine&)>& after,
             QTextStream& out)
{
    KivoEngine& engine = machine.engine();
    std::atomic<int> exitCode{-1};
    std::size_t current = 0; // engine thread
    ToolProgress& progress = machine.progress();
    const auto direct = Qt::DirectConnection;
    followEngineMessages(engine, [](const QString& sentence) { ToolConsole::printLine(sentence); });
    QObject::connect(&engine, &KivoEngine::taskFinished, &engine,
                     [&](bool ok, QVariant, int code, QString text, QVariant data, QString name) {
                         if (current >= steps.size() || name != steps[current].task)
                             return;
                         progress.end();
                         if (!ok) {
                             const Step& step = steps[current];
                             if (code == EngineError::OperationCancelled && !step.declined.isEmpty())
                                 ToolConsole::printError(QStringLiteral("engine"), step.declined);
                             else
                                 printEngineFailure(step.failing, code, data, text);
                             engine.enqueue(QueueItem::function([&exitCode](KivoEngine* e) {
                                 e->clearTaskError();
                                 e->disconnectRemoteConnection(true);
                                 exitCode = 1;
                             }));
                             return;
                         }
                         if (++current < steps.size()) {
                             engine.enqueue(steps[current].item());
                             return;
                         }
                         engine.enqueue(QueueItem::function([&exitCode, &after](KivoEngine* e) {
                             const bool done = after(*e);
                             e->clearTaskError();
                             e->disconnectRemoteConnection(true);
                             exitCode = done ? 0 : 1;
                         }));
                     },
                     direct);
    if (!machine.startOrReport(out))
        return 1;
    engine.enqueue(steps.front().item());
    const int code = waitForExitCode(exitCode, out, "the tasks");
    out.flush();
    return code;
}

QueueItem connectItem(const QString& address)
{
    return QueueItem::fromVariants(QStringLiteral("connect"), QueuePriority::DEFAULT, QueueNotify::NOTIFY,
                                   {address, true});
}

// A chair keeps its configurations in slots 1 to 8.
uint slotNumber(const QString& text)
{
    return uint(ToolArgs::number(text, "a chair-configuration slot", 1, 8));
}

} // namespace

int runEngineWrite(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args, true);
    if (options.positional.size() < 2)
        throw ToolUsageError(options.positional.isEmpty() ? QStringLiteral("missing chair address")
                                                          : QStringLiteral("missing file"));
    if (options.positional.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(options.positional.at(2)));
    const QString address = ToolArgs::bluetoothAddress(options.positional.at(0));
    const QString file = options.positional.at(1);
    const DocumentKeyOverride key(options.key);
    EngineMachine machine(kit, profileOf(options));

    // The image's handle, heard on the engine thread: the first document
    // opened (the connect opens the chair's own after it).
    auto opened = std::make_shared<std::atomic<uint>>(0);
    QObject::connect(&machine.engine(), &KivoEngine::documentOpened, &machine.engine(),
                     [opened](uint handle) {
                         uint none = 0;
                         opened->compare_exchange_strong(none, handle);
                     },
                     Qt::DirectConnection);
    KivoEngine::WriteOptions writeOptions;
    writeOptions.fullWrite = options.full;
    const std::vector<Step> steps = {
        {QStringLiteral("open"),
         [file] { return QueueItem::fromVariants(QStringLiteral("open"), QueuePriority::DEFAULT, QueueNotify::NOTIFY, {file}); },
         QStringLiteral("cannot open %1").arg(file)},
        {QStringLiteral("connect"), [address] { return connectItem(address); },
         QStringLiteral("cannot read the chair at %1").arg(address)},
        {QStringLiteral("write"),
         [opened, writeOptions] {
             return QueueItem::make(QStringLiteral("write"), QueuePriority::DEFAULT, QueueNotify::NOTIFY,
                                    size_t(opened->load()), writeOptions);
         },
         QStringLiteral("cannot write %1 to the chair at %2").arg(file, address),
         EngineQuestions::declinedSentence(QStringLiteral("the write of %1 to the chair at %2").arg(file, address),
                                           QStringLiteral("not written"))},
    };
    return runChain(
        machine, steps,
        [&options, &out, address, file](KivoEngine& engine) {
            ToolConsole::printLine(QStringLiteral("written: %1 to the chair at %2 (%3 write)")
                                       .arg(QFileInfo(file).fileName(), address,
                                            options.full ? QStringLiteral("full") : QStringLiteral("partial")));
            if (!options.values)
                return true;
            // What the chair holds now, by a read of its own.
            const auto remote = engine.remoteSystem();
            if (!remote || !engine.read(remote->handle()) || !remote->parameterSet()) {
                printEngineFailure(QStringLiteral("cannot read the chair at %1 again").arg(address),
                                   engine.taskErrorCode(), engine.taskErrorData());
                return false;
            }
            printParameterValues(*remote->parameterSet(), out);
            out.flush();
            return true;
        },
        out);
}

bool isEngineChairTask(const QString& form)
{
    static const QStringList forms = {QStringLiteral("store"), QStringLiteral("restore"), QStringLiteral("delete"),
                                      QStringLiteral("clear-store"), QStringLiteral("clear-log")};
    return forms.contains(form);
}

int runEngineChairTask(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const QString form = args.at(0);
    const Options options = parse(args, false);
    const bool takesSlot = form == QLatin1String("store") || form == QLatin1String("restore")
        || form == QLatin1String("delete");
    const int wanted = takesSlot ? 2 : 1;
    if (options.positional.size() < wanted)
        throw ToolUsageError(options.positional.isEmpty() ? QStringLiteral("missing chair address")
                                                          : QStringLiteral("missing slot"));
    if (options.positional.size() > wanted)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(options.positional.at(wanted)));
    const QString address = ToolArgs::bluetoothAddress(options.positional.at(0));
    // The form's task and what is not done when its question is answered no.
    const struct
    {
        const char* form;
        const char* task;
        const char* notDone;
    } tasks[] = {
        {"store", "storeChairConfig", "not stored"},
        {"restore", "restoreChairConfig", "not restored"},
        {"delete", "deleteChairConfig", "not deleted"},
        {"clear-store", "clearStore", "not cleared"},
        {"clear-log", "clearLog", "not cleared"},
    };
    QString task;
    QString notDone;
    for (const auto& entry : tasks) {
        if (form == QLatin1String(entry.form)) {
            task = QLatin1String(entry.task);
            notDone = QLatin1String(entry.notDone);
        }
    }
    QVariantList arguments;
    if (takesSlot)
        arguments << QVariant(slotNumber(options.positional.at(1)));
    EngineMachine machine(kit, profileOf(options));
    const std::vector<Step> steps = {
        {QStringLiteral("connect"), [address] { return connectItem(address); },
         QStringLiteral("cannot read the chair at %1").arg(address)},
        {task,
         [task, arguments] {
             return QueueItem::fromVariants(task, QueuePriority::DEFAULT, QueueNotify::NOTIFY, arguments);
         },
         QStringLiteral("%1 failed on the chair at %2").arg(form, address),
         EngineQuestions::declinedSentence(QStringLiteral("%1 on the chair at %2").arg(form, address), notDone)},
    };
    return runChain(
        machine, steps,
        [form, address](KivoEngine&) {
            ToolConsole::printLine(QStringLiteral("%1 done on the chair at %2").arg(form, address));
            return true;
        },
        out);
}
