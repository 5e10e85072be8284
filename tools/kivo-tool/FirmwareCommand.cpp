// kivo-tool fw: firmware image files and the firmware catalogue.
// What each action does and takes is the group's help text (kHelp below).
#include "FirmwareLines.h"
#include "ToolCommand.h"

#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/KivoKFI.h"

#include <QDir>

#include <algorithm>

namespace {

const char* const kUsage = "fw scan <folder>";

void printSet(const Kivo::FirmwareSet& set, QTextStream& out)
{
    for (const auto& image : set)
        out << "  " << FirmwareLines::image(*image) << "\n";
    // Every image of a file carries the same requirements.
    for (const auto& req : set.front()->requirements())
        out << "  " << FirmwareLines::requirement(*req) << "\n";
    if (set.front()->requirements().empty())
        out << "  no requirement (fits no module)\n";
}

int scan(const QStringList& args, QTextStream& out)
{
    const QString folder = ToolArgs::at(args, 1, "folder");
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
    const QDir dir(folder);
    if (!dir.exists())
        throw ToolFailure(QStringLiteral("no such folder %1").arg(QDir::toNativeSeparators(folder)));
    Kivo::FirmwareSetList seen;
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.kfiz")},
                                                  QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files) {
        KivoKFI reader(file.absoluteFilePath());
        const Kivo::FirmwareSet set = reader.readFirmware();
        if (set.empty()) {
            out << "unusable " << file.fileName() << ": " << reader.errorText() << "\n";
            continue;
        }
        const bool duplicate = std::any_of(seen.begin(), seen.end(), [&set](const Kivo::FirmwareSet& earlier) {
            return KivoFirmwareEngine::isDuplicate(earlier, set);
        });
        out << (duplicate ? "duplicate " : "file ") << file.fileName() << "\n";
        if (!duplicate) {
            printSet(set, out);
            seen.push_back(set);
        }
    }
    KivoFirmwareEngine catalogue;
    catalogue.scanFolders({dir.absolutePath()});
    const auto sets = catalogue.activeFirmwareSets();
    const auto empty =
        std::count_if(sets->begin(), sets->end(), [](const Kivo::FirmwareSet& set) { return set.empty(); });
    out << "catalogue " << sets->size() << " sets (" << empty << " empty)\n";
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (scan)");
    if (action == QLatin1String("scan"))
        return scan(args, out);
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(Firmware image files and the firmware catalogue.
  scan <folder>   reads every "*.kfiz" of the folder (by name) as the catalogue
                  does and prints per file "file <name>", one line per image
                  (type, application, version, market release or engineering
                  sample, start address) and per requirement (hardware variant,
                  hardware versions, lowest installed version); a file that gives
                  no images as "unusable <name>: <reason>", one that repeats an
                  earlier set as "duplicate <name>"; last "catalogue <n> sets (<m>
                  empty)". Exit 1 when the folder does not exist.
Example:
  kivo-tool fw scan ~/Documents/"Kivo Studio"/firmware
)help";

const ToolCommandRegistration registration({
    QStringLiteral("fw"),
    QString::fromLatin1(kUsage),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
