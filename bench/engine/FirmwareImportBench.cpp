// The engine's firmware import (importFirmware) of 50 firmware files of
// 1 MB each (one image of incompressible bytes apiece, so the file is as big
// as its image) into an empty firmware folder, and again into a folder that
// already holds them (nothing copied: the SHA-1 comparison alone). Both end
// with the catalogue's rescan, which reads every file and its SHA-256.
// Budget: < 3 s per import; the work is bound by hashing and reading the
// 50 MB, not by the engine.
// Counters: budget_ms (3000), within_budget (1 when the mean meets it),
// files, sets (what the rescan found: 50 when every file was taken).
#include "engine/core/KivoEngine.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "simulator/FirmwareImageHeader.h"
#include "tests/common/update/UpdateTestCore.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

constexpr int FileCount = 50;
constexpr std::size_t ImageSize = 1000 * 1000;
constexpr double BudgetMs = 3000.0;

// The 50 files, written once for every run of the benchmarks.
const QStringList& givenFiles()
{
    static QTemporaryDir folder;
    static const QStringList files = [] {
        QStringList paths;
        std::mt19937 random(50);
        for (int i = 0; i < FileCount; ++i) {
            KivoChairSim::FirmwareImageHeader header;
            header.applicationId = 7;
            header.imageType = 2;
            header.major = uint8_t(1 + i / 10);
            header.minor = uint8_t(i % 10);
            KivoComms::ByteVector bytes = header.image(ImageSize);
            // Past the header, bytes no compression shrinks.
            for (std::size_t at = 64; at < bytes.size(); ++at)
                bytes[at] = uint8_t(random());
            KivoTest::FirmwareImageWriter::Image image;
            image.major = header.major;
            image.minor = header.minor;
            image.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
            KivoTest::FirmwareImageWriter::Requirement requirement;
            requirement.hwVariant = 108;
            const QString path = folder.filePath(QStringLiteral("module %1.kfiz").arg(i));
            if (KivoTest::FirmwareImageWriter().add(image).add(requirement).write(path))
                paths << path;
        }
        return paths;
    }();
    return files;
}

void runImport(benchmark::State& state, bool alreadyThere)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList& files = givenFiles();
    if (files.size() != FileCount) {
        state.SkipWithError("the firmware files could not be written");
        return;
    }
    UpdateTestCore core;
    KivoCoreAPI* const published = kivoCoreApi();
    publishKivoCoreApi(&core);
    KivoEngine engine;
    engine.setCliMode(true);
    if (alreadyThere)
        engine.importFirmware(files);
    double totalMs = 0;
    for (auto _ : state) {
        if (!alreadyThere) {
            state.PauseTiming();
            QDir folder(core.firmwareDirectory());
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
                folder.remove(name);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const bool ok = engine.importFirmware(files);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!ok)
            state.SkipWithError("the import failed");
    }
    const double meanMs = state.iterations() ? totalMs / double(state.iterations()) : 0;
    state.counters["budget_ms"] = BudgetMs;
    state.counters["within_budget"] = meanMs < BudgetMs ? 1 : 0;
    state.counters["files"] = FileCount;
    state.counters["sets"] = double(KivoFirmwareEngine::instance().scannedFirmwareSets()->size());
    state.SetBytesProcessed(int64_t(state.iterations()) * FileCount * int64_t(ImageSize));
    KivoFirmwareEngine::instance().scanFolders({});
    publishKivoCoreApi(published);
}

void BM_ImportFirmwareIntoEmptyFolder(benchmark::State& state)
{
    runImport(state, false);
}

void BM_ImportFirmwareAlreadyInPlace(benchmark::State& state)
{
    runImport(state, true);
}

} // namespace

BENCHMARK(BM_ImportFirmwareIntoEmptyFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportFirmwareAlreadyInPlace)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
