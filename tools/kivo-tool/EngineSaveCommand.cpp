// kivo-tool engine save and export-csv: the engine's save and export tasks
// in command-line mode; the summary goes to stderr.
#include "EngineSaveCommand.h"

#include "EngineDocumentCommands.h"
#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/system/System.h"

#include <QFileInfo>

namespace {

struct Options
{
    QStringList positional;
    QString profile;
};

Options parse(const QStringList& args, bool withProfile)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (withProfile && arg == QLatin1String("--profile"))
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        else if (arg.startsWith(QLatin1String("--")))
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        else
            options.positional << arg;
    }
    if (options.positional.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(options.positional.at(2)));
    return options;
}

void printSaved(const QString& path)
{
    ToolConsole::printLine(QStringLiteral("saved: %1").arg(QFileInfo(path).absoluteFilePath()));
}

int runSave(ToolKit::Kind kit, const Options& options, QTextStream& out)
{
    if (options.positional.size() < 2)
        throw ToolUsageError(options.positional.isEmpty() ? QStringLiteral("missing chair address")
                                                           : QStringLiteral("missing file"));
    const QString address = ToolArgs::bluetoothAddress(options.positional.at(0));
    const QString file = options.positional.at(1);
    ToolArgs::distinctOutput(file, {options.profile});
    EngineMachine machine(kit, chairProfileFromFile(options.profile));
    return runChairRead(
        machine, address,
        [file](KivoEngine& engine, bool ok, const std::shared_ptr<Kivo::System>& system) {
            if (!ok || !system)
                return false;
            if (!engine.saveAs(system->handle(), file)) {
                printEngineFailure(QStringLiteral("cannot save %1").arg(file), engine.taskErrorCode(),
                                   engine.taskErrorData(), engine.taskErrorString());
                return false;
            }
            printSaved(file);
            return true;
        },
        out);
}

int runExport(ToolKit::Kind kit, const Options& options, QTextStream& out)
{
    if (options.positional.size() < 2)
        throw ToolUsageError(options.positional.isEmpty() ? QStringLiteral("missing file") : QStringLiteral("missing CSV file"));
    const QString image = options.positional.at(0);
    const QString target = options.positional.at(1);
    ToolArgs::distinctOutput(target, {image});
    EngineMachine machine(kit);
    return machine.runStep(
        [&](KivoEngine* engine) {
            uint handle = 0;
            if (!engine->open(image, &handle, false)) {
                printEngineFailure(QStringLiteral("cannot open %1").arg(image), engine->taskErrorCode(),
                                   engine->taskErrorData(), engine->taskErrorString());
                return false;
            }
            const bool exported = engine->exportCSV(handle, QStringLiteral("parameters"), target,
                                                    AccessLevels::instance()->currentAccessLevel());
            if (!exported)
                printEngineFailure(QStringLiteral("cannot export %1").arg(target), engine->taskErrorCode(),
                                   engine->taskErrorData(), engine->taskErrorString());
            engine->clearTaskError();
            engine->close(handle);
            if (exported)
                printSaved(target);
            return exported;
        },
        out, "the export");
}

} // namespace

bool isEngineSaveForm(const QString& form)
{
    return form == QLatin1String("save") || form == QLatin1String("export-csv");
}

int runEngineSave(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const bool isSave = args.front() == QLatin1String("save");
    const Options options = parse(args, isSave);
    return isSave ? runSave(kit, options, out) : runExport(kit, options, out);
}
