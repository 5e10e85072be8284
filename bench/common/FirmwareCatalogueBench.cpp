// The firmware catalogue's scan of 200 firmware image files of about 1 MB
// each (one image of firmware-like bytes per file), written once by the
// fixture writer. Each iteration reads every file as the catalogue does:
// private copy, keyed pages, inflate, image into its temporary file.
// Counters: files, MB (on disk) and MBps. Goal: the scan < 5 s.
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int fileCount = 200;

// Random stretches with padding: about 1 MB once deflated.
QByteArray firmwareImage(quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes;
    while (bytes.size() < 1150 * 1024) {
        QByteArray code(4096, '\0');
        for (char& c : code)
            c = char(generator.bounded(256));
        bytes += code + QByteArray(512, char(0xFF));
    }
    return bytes;
}

struct Folder
{
    QTemporaryDir dir;
    qint64 bytes = 0;
};

const Folder& folder()
{
    static const Folder* written = [] {
        auto* f = new Folder;
        for (int i = 0; i < fileCount; ++i) {
            KivoTest::FirmwareImageWriter writer;
            auto image = KivoTest::FirmwareImageWriter::image(7, 6, 2, 0, i);
            image.bytes = firmwareImage(quint32(i));
            writer.add(image).add(KivoTest::FirmwareImageWriter::Requirement{});
            const QString path = f->dir.filePath(QStringLiteral("set-%1.kfiz").arg(i));
            if (!writer.write(path))
                return f;
            f->bytes += QFileInfo(path).size();
        }
        return f;
    }();
    return *written;
}

void BM_CatalogueScan200Files(benchmark::State& state)
{
    const Folder& files = folder();
    size_t sets = 0;
    for (auto _ : state) {
        KivoFirmwareEngine catalogue;
        catalogue.scanFolders({files.dir.path()});
        sets = catalogue.activeFirmwareSets()->size();
    }
    if (sets != size_t(fileCount))
        state.SkipWithError("not every file was read");
    state.counters["files"] = double(sets);
    state.counters["MB"] = double(files.bytes) / 1e6;
    state.counters["MBps"] =
        benchmark::Counter(double(files.bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CatalogueScan200Files)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
