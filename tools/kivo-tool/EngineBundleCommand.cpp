// kivo-tool engine bundle-create and bundle-write: the engine's own bundle
// tasks in command-line mode. The summary goes to stderr.
#include "EngineBundleCommand.h"

#include "EngineDocumentCommands.h"
#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/system/System.h"

#include <QFileInfo>

namespace {

struct Options
{
    QStringList positional;
    QStringList firmware;
    QString profile;
};

Options parse(const QStringList& args, bool isCreate)
{
    Options options;
    bool inFirmware = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (isCreate && arg == QLatin1String("--firmware")) {
            inFirmware = true;
        } else if (!isCreate && arg == QLatin1String("--profile")) {
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else if (inFirmware) {
            options.firmware << arg;
        } else {
            options.positional << arg;
        }
    }
    if (isCreate && inFirmware && options.firmware.isEmpty())
        throw ToolUsageError(QStringLiteral("missing firmware file"));
    return options;
}

int runCreate(ToolKit::Kind kit, const Options& options, QTextStream& out)
{
    if (options.positional.size() < 2)
        throw ToolUsageError(options.positional.isEmpty() ? QStringLiteral("missing bundle file")
                                                           : QStringLiteral("missing configuration image"));
    const QString target = options.positional.front();
    const QStringList images = options.positional.mid(1);
    ToolArgs::distinctOutput(target, images + options.firmware);
    EngineMachine machine(kit);
    return machine.runStep(
        [&](KivoEngine* engine) {
            if (!engine->createBundleFile(target, images, options.firmware)) {
                printEngineFailure(QStringLiteral("cannot create %1").arg(target), engine->taskErrorCode(),
                                   engine->taskErrorData(), engine->taskErrorString());
                return false;
            }
            Kivo::Bundle written;
            if (!written.loadFromFile(target).ok()) {
                ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("%1 does not read back").arg(target));
                return false;
            }
            ToolConsole::printLine(
                QStringLiteral("created: %1 (%2, %3)")
                    .arg(QFileInfo(target).absoluteFilePath(),
                         counted(qint64(written.configs().size()), "configuration", "configurations"),
                         counted(qint64(written.firmwareSets().size()), "firmware set", "firmware sets")));
            return true;
        },
        out, "the bundle creation");
}

int runWrite(ToolKit::Kind kit, const Options& options, QTextStream& out)
{
    if (options.positional.size() < 2)
        throw ToolUsageError(options.positional.isEmpty() ? QStringLiteral("missing chair address")
                                                           : QStringLiteral("missing bundle file"));
    if (options.positional.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(options.positional.at(2)));
    const QString address = ToolArgs::bluetoothAddress(options.positional.at(0));
    const QString file = options.positional.at(1);
    ToolArgs::regularFile(file);
    EngineMachine machine(kit, chairProfileFromFile(options.profile));
    return runChairRead(
        machine, address,
        [address, file](KivoEngine& engine, bool ok, const std::shared_ptr<Kivo::System>& system) {
            if (!ok || !system)
                return false;
            if (!engine.openWriteCloseBundleFile(file)) {
                printEngineFailure(QStringLiteral("cannot write %1 to the chair at %2").arg(file, address),
                                   engine.taskErrorCode(), engine.taskErrorData(), engine.taskErrorString());
                return false;
            }
            ToolConsole::printLine(QStringLiteral("written: %1 to the chair at %2").arg(QFileInfo(file).fileName(), address));
            return true;
        },
        out);
}

} // namespace

bool isEngineBundleForm(const QString& form)
{
    return form == QLatin1String("bundle-create") || form == QLatin1String("bundle-write");
}

int runEngineBundle(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const bool isCreate = args.front() == QLatin1String("bundle-create");
    const Options options = parse(args, isCreate);
    return isCreate ? runCreate(kit, options, out) : runWrite(kit, options, out);
}
