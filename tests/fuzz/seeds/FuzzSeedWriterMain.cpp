// kivo_fuzz_seeds <folder>: writes the seeds of the fuzz targets whose inputs
// our own writers make into <folder>/<target>/. The committed seeds in
// tests/fixtures/fuzz/ came from here; the tests replay a fresh set too.
#include "tests/fuzz/seeds/FileFormatSeeds.h"
#include "tests/fuzz/seeds/FirmwareFileSeeds.h"
#include "tests/fuzz/seeds/KeyedDatabaseSeeds.h"
#include "tests/fuzz/seeds/SeedFolder.h"
#include "tests/fuzz/seeds/UserProfileTableSeeds.h"
#include "tests/fuzz/support/FuzzEnvironment.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace KivoFuzzSeeds;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    KivoFuzz::prepareProcess();
    QCoreApplication app(argc, argv);
    const QString root = QFile::decodeName(argv[1]);
    const struct
    {
        const char* target;
        void (*write)(SeedFolder&);
    } writers[] = {
        {"fuzz_keyed_database", writeKeyedDatabaseSeeds},
        {"fuzz_log_file", writeLogFileSeeds},
        {"fuzz_log_bundle", writeLogBundleSeeds},
        {"fuzz_image_compression", writeImageCompressionSeeds},
        {"fuzz_access_certificate", writeAccessCertificateSeeds},
        {"fuzz_chair_profile", writeChairProfileSeeds},
        {"fuzz_user_profile_table", writeUserProfileTableSeeds},
        {"fuzz_firmware_file", writeFirmwareFileSeeds},
    };
    bool ok = true;
    for (const auto& writer : writers) {
        SeedFolder folder(root, QString::fromLatin1(writer.target));
        writer.write(folder);
        ok = ok && folder.ok();
    }
    return ok ? 0 : 1;
}
