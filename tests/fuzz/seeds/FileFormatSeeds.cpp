/*
 * Produces starting inputs for the fuzz targets, mostly by running the program's own writers and
 * encoders, so that the seeds follow the current formats. Each public function puts its seeds into
 * the SeedFolder it is given and reports trouble through fail(). The two log functions share a
 * helper that writes a real log set to the scratch folder and reads it back; the others build
 * their data in memory, from the sample chair profile or from literal JSON.
 */
#include "tests/fuzz/seeds/FileFormatSeeds.h"

#include "tests/fuzz/seeds/SeedFolder.h"
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "comms/messages/AccessCertificateChairSide.h"

#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/logging/LogBundle.h"
#include "KivoCommon/logging/LogCipher.h"
#include "KivoCommon/logging/LogFileSet.h"
#include "KivoCommon/logging/LogFileWriter.h"

#include "simulator/ChairProfile.h"

#include <QDir>
#include <QFile>

namespace KivoFuzzSeeds {

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Log files of a set in the scratch folder: file 0 with `lines` lines,
// file 1 with a header only.
std::vector<Kivo::LogBundleMember> writeLogSet(SeedFolder& folder, int lines)
{
    // The line count is part of the folder name, so the sets of 3 and 5 lines stay apart; clearing
    // it first keeps files of an earlier run out.
    const QString logs = KivoFuzz::scratchFolder() + QStringLiteral("/logs-%1").arg(lines);
    QDir(logs).removeRecursively();
    const Kivo::LogFileSet files(logs, QStringLiteral("kspc"), 3, Kivo::LogFileSet::kMinMaxBytes);
    Kivo::LogFileWriter writer(files, Kivo::LogCipher::deriveKey(KivoFuzz::logKeyText()));
    bool ok = writer.start(0);
    // The first failure ends the loop, and the checks on ok below then skip file 1 as well.
    for (int i = 0; i < lines && ok; ++i) {
        // The day stays a single digit after the fixed 0: i = 8 gives 09, i = 9 starts again at
        // 01.
        ok = writer.append(QStringLiteral("2026-01-0%1T10:00:00.000Z info kivo.comms: Power module A answered %2\n")
                               .arg(1 + i % 9)
                               .arg(i)
                               .toUtf8());
    }
    ok = ok && writer.start(1);
    // Closed before the files are read back below, and after a failure too.
    writer.close();
    if (!ok)
        folder.fail(QStringLiteral("the log writer failed: ") + writer.errorString());
    // Two members come back even after a failure, so callers may index 0 and 1.
    return {{files.fileName(0), readFile(files.filePath(0))}, {files.fileName(1), readFile(files.filePath(1))}};
}

} // namespace

void writeLogFileSeeds(SeedFolder& folder)
{
    const std::vector<Kivo::LogBundleMember> set = writeLogSet(folder, 3);
    folder.write(QStringLiteral("three_lines.kvo0"), set[0].data);
    // The last line is 68 bytes long with its newline, so dropping 20 bytes ends the file inside
    // it.
    folder.write(QStringLiteral("header_only.kvo1"), set[1].data);
    // What a crash in the middle of a write leaves.
    folder.write(QStringLiteral("cut_in_a_line.kvo0"), set[0].data.left(set[0].data.size() - 20));
}

void writeLogBundleSeeds(SeedFolder& folder)
{
    const std::vector<Kivo::LogBundleMember> set = writeLogSet(folder, 5);
    // Keep the members small: the log bundle target decodes with a limit of 1 << 20 bytes.
    const std::vector<std::pair<QString, std::vector<Kivo::LogBundleMember>>> bundles = {
        {QStringLiteral("two_files.kvo"), set},
        {QStringLiteral("one_file.kvo"), {set[0]}},
        {QStringLiteral("no_files.kvo"), {}},
    };
    for (const auto& [name, members] : bundles) {
        QByteArray file;
        if (!Kivo::LogBundle::encode(members, &file))
            folder.fail(QStringLiteral("the bundle encoder refused ") + name);
        folder.write(name, file);
    }
}

void writeImageCompressionSeeds(SeedFolder& folder)
{
    QByteArray firmware;
    // A fixed start value makes the seed the same on every run.
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        // Code-like: runs of a few recurring words among varying ones.
        state = state * 1103515245u + 12345u;
        // Every fifth byte is the generator's top byte, as its low bits repeat after short
        // periods; the rest follow the six-byte pattern by position. So i = 5 varies and i = 6
        // takes pattern byte 0. The cast keeps only the low eight bits, whatever the sign of char.
        firmware.append(char(i % 5 == 0 ? state >> 24 : "\x10\xB5\x00\x20\x70\x47"[i % 6]));
    }
    folder.write(QStringLiteral("empty_image.z"), Kivo::ImageCompression::compress(QByteArray()));
    folder.write(QStringLiteral("firmware_image.z"), Kivo::ImageCompression::compress(firmware));
    folder.write(QStringLiteral("erased_flash.z"), Kivo::ImageCompression::compress(QByteArray(16384, '\xFF')));
}

void writeAccessCertificateSeeds(SeedFolder& folder)
{
    // Comes before the key is read from the settings.
    KivoFuzz::prepareProcess();
    const std::optional<CertificateCipherKey> key = CertificateCipherKey::fromSettings();
    if (!key) {
        folder.fail(QStringLiteral("no certificate key"));
        return;
    }
    struct Seed
    {
        const char* name;
        uint8_t format;
        uint8_t level;
    };
    // The first and last seeds differ only in the format, so that field alone sets them apart.
    const Seed seeds[] = {{"dealer_key", 1, 16}, {"service_key", 1, 32}, {"unknown_level", 1, 0x77},
                          {"unknown_format", 2, 16}};
    for (const Seed& seed : seeds) {
        // A fresh copy each round, so one seed's changes do not reach the next.
        KivoComms::DecodedCertificate certificate = KivoChairSim::ChairProfile::sample().certificate;
        certificate.format = seed.format;
        certificate.accessLevel = seed.level;
        KivoComms::ReadAccessCertificateReply reply;
        reply.headerA = 1;
        // Format and level must be set by now, since they are sealed together with the rest of the
        // certificate.
        reply.certificateBytes = KivoComms::sealCertificate(certificate, *key);
        const KivoComms::ByteVector payload = KivoComms::encodeReply(reply);
        folder.write(QString::fromLatin1(seed.name),
                     QByteArray(reinterpret_cast<const char*>(payload.data()), int(payload.size())));
    }
}

void writeChairProfileSeeds(SeedFolder& folder)
{
    (void)KivoChairSim::ChairProfile::sample(); // registers the built-in profile
    // A Qt resource path: without the registration above, the read would find no file and the seed
    // would be empty.
    folder.write(QStringLiteral("sample-chair.json"), readFile(QStringLiteral(":/chairsim/sample-chair.json")));
    folder.write(QStringLiteral("empty.json"), QByteArrayLiteral("{}\n"));
    folder.write(QStringLiteral("one_node.json"),
                 QByteArrayLiteral("{ \"name\": \"Chair A\", \"mode\": \"firmwareUpgrade\", \"powered\": false,\n"
                                   "  \"nodes\": [ { \"id\": 1, \"serial\": \"0x12345\", \"description\": \"Power "
                                   "module A\",\n"
                                   "               \"hardwareVersion\": [1, 2], \"napi\": [[7, 1]] } ],\n"
                                   "  \"chairConfigs\": [ { \"slot\": 1, \"name\": \"Outdoor\" } ] }\n"));
}

} // namespace KivoFuzzSeeds
