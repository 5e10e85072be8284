// kivo-tool engine upgrade: the engine's firmware upgrade tasks after a
// connect that reads the chair, in command-line mode. Progress and the
// summary go to stderr; stdout holds one line per module afterwards,
// "node <id> <hardware variant> <application version>", read back from the
// chair.
#include "EngineUpgradeCommand.h"

#include "EngineDocumentCommands.h"
#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/core/EngineException.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The slot of a module's application, the one the catalogue's application
// images are for.
constexpr int ApplicationSlot = 2;

struct Options
{
    QString address;
    QString profile;
    QString folder;
    // The firmware to upgrade from, by file (a path or a "file:" URL) or by folder.
    QString file;
    QString fromFolder;
    bool all = false;
    int node = -1;
};

Options parse(const QStringList& args)
{
    Options options;
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--profile"))
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        else if (arg == QLatin1String("--firmware"))
            options.folder = ToolArgs::at(args, ++i, "firmware folder");
        else if (arg == QLatin1String("--file"))
            options.file = ToolArgs::at(args, ++i, "firmware file");
        else if (arg == QLatin1String("--folder"))
            options.fromFolder = ToolArgs::at(args, ++i, "firmware folder");
        else if (arg == QLatin1String("--all"))
            options.all = true;
        else if (arg == QLatin1String("--node"))
            options.node = int(ToolArgs::number(ToolArgs::at(args, ++i, "node id"), "a node id", 0, 255));
        else if (arg.startsWith(QLatin1String("--")))
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        else
            positional << arg;
    }
    if (positional.isEmpty())
        throw ToolUsageError(QStringLiteral("missing chair address"));
    if (positional.size() > 1)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(positional.at(1)));
    const int forms = int(options.all) + int(options.node >= 0) + int(!options.file.isEmpty())
                      + int(!options.fromFolder.isEmpty());
    if (forms != 1)
        throw ToolUsageError(QStringLiteral("give one of --all, --node <id>, --file <image> or --folder <folder>"));
    if (!options.folder.isEmpty() && !(options.all || options.node >= 0))
        throw ToolUsageError(QStringLiteral("--firmware goes with --all or --node"));
    if (!options.fromFolder.isEmpty() && !QFileInfo(localPathFromUrl(options.fromFolder)).isDir())
        throw ToolUsageError(
            QStringLiteral("no such folder %1").arg(QDir::toNativeSeparators(options.fromFolder)));
    if (!options.folder.isEmpty() && !QDir(options.folder).exists())
        throw ToolUsageError(QStringLiteral("no such folder %1").arg(QDir::toNativeSeparators(options.folder)));
    options.address = ToolArgs::bluetoothAddress(positional.front());
    return options;
}

QString applicationVersion(const std::shared_ptr<Kivo::Node>& node)
{
    const VersionList version = Kivo::Node::firmwareVersionList(node, ApplicationSlot);
    QStringList parts;
    for (const int element : version)
        parts << QString::number(element);
    return parts.join(QLatin1Char('.'));
}

// The catalogue of this run: the folder's files in place of the scanned
// ones while the command runs.
class CatalogueOverride
{
public:
    explicit CatalogueOverride(const QString& folder)
        : m_active(!folder.isEmpty())
    {
        if (!m_active)
            return;
        KivoFirmwareEngine scanned;
        scanned.scanFolders({QDir(folder).absolutePath()});
        KivoFirmwareEngine::instance().useFirmwareSets(*scanned.activeFirmwareSets());
    }
    ~CatalogueOverride()
    {
        if (m_active)
            KivoFirmwareEngine::instance().useScannedFirmware();
    }
    CatalogueOverride(const CatalogueOverride&) = delete;
    CatalogueOverride& operator=(const CatalogueOverride&) = delete;

private:
    bool m_active;
};

} // namespace

int runEngineUpgrade(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args);
    const CatalogueOverride catalogue(options.folder);
    EngineMachine machine(kit, chairProfileFromFile(options.profile));
    KivoEngine& engine = machine.engine();
    // The tasks' progress lines go to stderr: stdout is for the module lines.
    engine.setConsoleSink([](const QString& text) {
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ToolConsole::printLine(line);
    });
    return runChairRead(
        machine, options.address,
        [&options, &out](KivoEngine& engine, bool ok, const std::shared_ptr<Kivo::System>& system) {
            if (!ok || !system)
                return false;
            bool upgraded = false;
            if (!options.file.isEmpty()) {
                upgraded = engine.firmwareUpgradeWithFile(options.file);
            } else if (!options.fromFolder.isEmpty()) {
                upgraded = engine.firmwareUpgradeWithFilesInFolder(options.fromFolder);
            } else if (options.all) {
                upgraded = engine.firmwareUpgradeAll();
            } else {
                const auto node = system->findNodeById(uint8_t(options.node));
                if (!node) {
                    ToolConsole::printError(QStringLiteral("engine"),
                                            QStringLiteral("the chair has no node %1").arg(options.node));
                    return false;
                }
                upgraded = engine.firmwareUpgradeNode(node->serialNumberText());
            }
            if (!upgraded) {
                printEngineFailure(QStringLiteral("cannot upgrade the chair at %1").arg(options.address),
                                   engine.taskErrorCode(), engine.taskErrorData(), engine.taskErrorString());
                return false;
            }
            // What the modules run now, as they report it.
            try {
                engine.init_updateVersionInfoForNode(-1);
            } catch (const EngineException& failure) {
                failure.saveTo(&engine);
                printEngineFailure(QStringLiteral("cannot read the modules back"), engine.taskErrorCode(),
                                   engine.taskErrorData(), engine.taskErrorString());
                return false;
            }
            const auto remote = engine.remoteSystem();
            for (const auto& node : remote ? remote->nodeSnapshot() : Kivo::System::Nodes())
                out << "node " << node->nodeId() << " " << node->hardwareVariant() << " " << applicationVersion(node)
                    << "\n";
            out.flush();
            const QString what = !options.file.isEmpty()        ? QStringLiteral("from %1").arg(options.file)
                                 : !options.fromFolder.isEmpty() ? QStringLiteral("from the folder %1").arg(options.fromFolder)
                                 : options.all                   ? QStringLiteral("all modules")
                                                                 : QStringLiteral("node %1").arg(options.node);
            ToolConsole::printLine(QStringLiteral("upgraded: the chair at %1 (%2)").arg(options.address, what));
            return true;
        },
        out);
}
