// KivoEngine::createBundleFile from 8 configuration images of the sample
// program and 10 firmware image files of one 1 MB image each (one
// application per file), written by our own writers beforehand: opening the
// images, reading and verifying the firmware, writing the bundle file and
// closing everything. Goal: < 3 s.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Images = 8;
constexpr int FirmwareFiles = 10;
constexpr int ImageBytes = 1 << 20;

// Appends each path only after its file is written, and returns false at the first failure, so the
// lists may then be partly filled. The files live in the caller's folder, which must outlast their
// use.
bool writeInputs(const QTemporaryDir& folder, QStringList& images, QStringList& firmware)
{
    for (int i = 0; i < Images; ++i) {
        const auto system = Kivo::System::create();
        system->setIsFile(true);
        const auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions());
        if (!set)
            return false;
        system->setParameterSet(set);
        const QString path = folder.filePath(QStringLiteral("config-%1.kci").arg(i));
        if (!system->writeToFile(path))
            return false;
        images << path;
    }
    // One seeded generator runs through all the files, so their contents differ from each other
    // but repeat on every run.
    QRandomGenerator random(52);
    for (int i = 0; i < FirmwareFiles; ++i) {
        KivoTest::FirmwareImageWriter writer;
        KivoTest::FirmwareImageWriter::Image image;
        // The ids run from 7 to 16, so no two files carry the same application.
        image.app = 7 + i;
        image.major = 1;
        // Firmware compresses little: random bytes with some runs of padding.
        QByteArray bytes(ImageBytes, '\xFF');
        // Fills the first 786,432 bytes in 4-byte steps and leaves the last 262,144 at 0xFF. The
        // limit is a multiple of 4, so the copy never passes it.
        for (int at = 0; at < ImageBytes * 3 / 4; at += 4) {
            const quint32 word = random.generate();
            memcpy(bytes.data() + at, &word, 4);
        }
        image.bytes = bytes;
        writer.add(image);
        writer.add(KivoTest::FirmwareImageWriter::Requirement());
        const QString path = folder.filePath(QStringLiteral("module-%1.kfiz").arg(i));
        if (!writer.write(path))
            return false;
        firmware << path;
    }
    return true;
}

void createBundleFileOfEightImagesAndTenFirmwareFiles(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=false\nlog.engine.debug=false\n"
                                                    "log.analytics.debug=false"));
    // Declared before the engine, so the engine is destroyed first and the directory with its
    // files is removed after it.
    QTemporaryDir folder;
    QStringList images;
    QStringList firmware;
    if (!writeInputs(folder, images, firmware)) {
        state.SkipWithError("inputs not written");
        return;
    }
    // Every pass writes to this same path, so the size read after the loop is that of one bundle,
    // not a sum.
    const QString target = folder.filePath(QStringLiteral("chairs.kcb"));
    KivoEngine engine;
    for (auto _ : state) {
        // Clears the error state first, so that the check below concerns this pass alone.
        engine.clearTaskError();
        engine.createBundleFile(target, images, firmware);
        if (engine.taskFailed()) {
            state.SkipWithError("createBundleFile failed");
            return;
        }
    }
    state.counters["bundle_MB"] = double(QFileInfo(target).size()) / (1 << 20);
}

} // namespace

// Fixes the count at three passes instead of letting the library choose one.
BENCHMARK(createBundleFileOfEightImagesAndTenFirmwareFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
