// kivo-tool fw: firmware image files and the firmware catalogue.
// What each action does and takes is the group's help text (kHelp below).
#include "FirmwareLines.h"
#include "ToolCommand.h"

#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "simulator/FirmwareImageHeader.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const char* const kUsage =
    "fw scan <folder>\n"
    "fw make <out file> --variant <n> --version <a.b.c[.d]> [--hardware <n>] [--size <bytes>] [--lz4]";

// What fw make writes: an application image (7, type 2), or with --lz4 an
// asset (40, type 256) written in LZ4 blocks.
constexpr int32_t MadeApplication = 7;
constexpr int32_t MadeAsset = 40;
constexpr int32_t ApplicationType = 2;
constexpr int32_t AssetType = 256;
constexpr int32_t CompressedUpgradeType = 10;
constexpr qint64 DefaultImageSize = 16384;
// The upgrade carries an image's length in 24 bits.
constexpr qint64 MaxImageSize = 0xFFFFFF;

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

std::vector<int> versionOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 3 || parts.size() > 4)
        throw ToolUsageError(QStringLiteral("not a version a.b.c or a.b.c.d: %1").arg(text));
    const qint64 limits[] = {255, 255, 1023, 65535};
    std::vector<int> version;
    for (int i = 0; i < parts.size(); ++i)
        version.push_back(int(ToolArgs::number(parts.at(i), "a version element", 0, limits[i])));
    if (version.size() == 3)
        version.push_back(0);
    return version;
}

// An image file for the simulated chair, by the writer the tests use: one
// image whose bytes begin with the header the simulated module reads its
// new version from, and one requirement (the variant, at the hardware major
// version when given, else at any).
int make(const QStringList& args, QTextStream& out)
{
    const QString path = ToolArgs::at(args, 1, "out file");
    int variant = -1;
    int hardware = -1;
    std::vector<int> version;
    qint64 size = DefaultImageSize;
    bool lz4 = false;
    for (int i = 2; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--variant"))
            variant = int(ToolArgs::number(ToolArgs::at(args, ++i, "hardware variant"), "a hardware variant", 0, 65535));
        else if (arg == QLatin1String("--version"))
            version = versionOf(ToolArgs::at(args, ++i, "version"));
        else if (arg == QLatin1String("--hardware"))
            hardware = int(ToolArgs::number(ToolArgs::at(args, ++i, "hardware major version"),
                                            "a hardware major version", 0, 63));
        else if (arg == QLatin1String("--size"))
            size = ToolArgs::number(ToolArgs::at(args, ++i, "size"), "an image size in bytes",
                                    qint64(KivoChairSim::FirmwareImageHeader::Size), MaxImageSize);
        else if (arg == QLatin1String("--lz4"))
            lz4 = true;
        else
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
    }
    if (variant < 0)
        throw ToolUsageError(QStringLiteral("missing --variant"));
    if (version.empty())
        throw ToolUsageError(QStringLiteral("missing --version"));

    KivoChairSim::FirmwareImageHeader header;
    header.applicationId = uint16_t(lz4 ? MadeAsset : MadeApplication);
    header.imageType = uint16_t(lz4 ? AssetType : ApplicationType);
    header.major = uint8_t(version[0]);
    header.minor = uint8_t(version[1]);
    header.revision = uint16_t(version[2]);
    header.build = uint16_t(version[3]);
    const KivoComms::ByteVector bytes = header.image(std::size_t(size));

    KivoTest::FirmwareImageWriter::Image image;
    image.app = header.applicationId;
    image.type = header.imageType;
    image.major = version[0];
    image.minor = version[1];
    image.rev = version[2];
    image.build = version[3];
    image.upgradeType = lz4 ? CompressedUpgradeType : 0;
    image.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    KivoTest::FirmwareImageWriter::Requirement requirement;
    requirement.hwVariant = variant;
    requirement.hwVersionMin = hardware < 0 ? 0 : hardware;
    requirement.hwVersionMax = hardware < 0 ? 63 : hardware;
    KivoTest::FirmwareImageWriter writer;
    writer.add(image).add(requirement);
    if (!writer.write(path))
        throw ToolFailure(QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(path)));
    // Read back as the catalogue reads it.
    KivoKFI reader(path);
    const Kivo::FirmwareSet made = reader.readFirmware();
    if (made.empty())
        throw ToolFailure(QStringLiteral("%1 does not read back: %2").arg(QDir::toNativeSeparators(path), reader.errorText()));
    out << "made " << QFileInfo(path).fileName() << ": " << FirmwareLines::image(*made.front()) << "\n";
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (scan, make)");
    if (action == QLatin1String("scan"))
        return scan(args, out);
    if (action == QLatin1String("make"))
        return make(args, out);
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
  make <out file> --variant <n> --version <a.b.c[.d]> [--hardware <n>] [--size <bytes>] [--lz4]
                  writes a firmware image file of one application image (7,
                  type 2; with --lz4 an asset, 40, type 256, written in LZ4
                  blocks) of --size bytes (16384 by default) for the hardware
                  variant, at that hardware major version (any when left out).
                  Its bytes begin with what the simulated chair reads the new
                  version from once the image came whole and verified; prints
                  "made <name>: <image line>"
Examples:
  kivo-tool fw scan ~/Documents/"Kivo Studio"/firmware
  kivo-tool fw make power.kfiz --variant 108 --version 7.3.0 --hardware 2
)help";

const ToolCommandRegistration registration({
    QStringLiteral("fw"),
    QString::fromLatin1(kUsage),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
