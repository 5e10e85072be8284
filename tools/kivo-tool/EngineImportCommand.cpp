// kivo-tool engine import: firmware image files (or the "*.kfiz" files of a
// folder, not searched recursively) copied into the program's firmware
// folder by the engine's import task, which then rescans the catalogue; a
// file that gives no firmware image is refused and not copied.
// stdout holds one line per file given, "<file name> in place" when the
// firmware folder holds its content afterwards, "<file name> failed"
// otherwise; the summary goes to stderr. Exit 1 when a file failed.
#include "EngineImportCommand.h"

#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/program/LocalPath.h"

#include "KivoCommon/KivoCore.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/update/FileDigest.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The files an argument names: a folder's firmware files in name order, or
// the argument itself (the import decides what it can take).
QStringList filesOf(const QString& argument)
{
    const QString path = localPathFromUrl(argument);
    const QFileInfo info(path);
    if (!info.isDir()) {
        // A missing file is listed as failed; anything else that is not a
        // regular file is refused before the import or its report reads it.
        if (info.exists())
            ToolArgs::regularFile(path);
        return {info.absoluteFilePath()};
    }
    QStringList files;
    const QDir folder(info.absoluteFilePath());
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.kfiz")}, QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name))
        files << file.absoluteFilePath();
    return files;
}

} // namespace

int runEngineImport(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    QStringList files;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i).startsWith(QLatin1String("--")))
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(i)));
        files << filesOf(args.at(i));
    }
    if (args.size() < 2)
        throw ToolUsageError(QStringLiteral("missing firmware file or folder"));
    const KivoCore* core = KivoCore::create();
    const QDir target(core->firmwareDirectory());
    EngineMachine machine(kit);
    bool imported = false;
    QStringList refused;
    const int exitCode = machine.runStep(
        [&files, &imported, &refused](KivoEngine* engine) {
            imported = engine->importFirmware(files);
            if (!imported)
                refused = engine->taskErrorData().toStringList();
            return true;
        },
        out, "the import");
    if (exitCode != 0)
        return exitCode;
    int failed = 0;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        // A file the import refused failed, even when the folder holds a copy of it.
        const QString digest = refused.contains(name) ? QString() : FileDigest::sha1(file);
        const bool inPlace = !digest.isEmpty() && FileDigest::sha1(target.filePath(name)) == digest;
        failed += inPlace ? 0 : 1;
        out << name << (inPlace ? " in place" : " failed") << "\n";
    }
    out.flush();
    ToolConsole::printLine(
        QStringLiteral("import: %1 of %2 files in %3; the catalogue holds %4")
            .arg(files.size() - failed)
            .arg(files.size())
            .arg(QDir::toNativeSeparators(target.absolutePath()),
                 counted(qint64(KivoFirmwareEngine::instance().scannedFirmwareSets()->size()), "firmware set",
                         "firmware sets")));
    return imported && failed == 0 ? 0 : 1;
}
