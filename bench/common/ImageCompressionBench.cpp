// Image compression of a 4 MB firmware-like image, beside stock zlib at the
// same settings (level 6, 32 KiB window) and beside libdeflate's own call
// alone (into a buffer made once), all three in turns in the same run so the
// machine's load falls on each alike; times are the thread's CPU time, each
// figure the median of the turns. Counters: MBps ours, zlib_MBps zlib's,
// x_zlib ours over zlib's; raw_MBps and raw_x_zlib the library call alone,
// x_raw ours over it (what our wrapping costs); size_vs_zlib our compressed
// size over zlib's.
// Goals: each direction at least twice zlib's speed, the size within 1 %.
#include "KivoCommon/files/ImageCompression.h"
#include "tests/support/ZlibReference.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double megabyte = 1024.0 * 1024.0;

// Code-like random stretches and padding.
const QByteArray& firmwareImage()
{
    static const QByteArray image = [] {
        QByteArray bytes;
        QRandomGenerator generator(11);
        while (bytes.size() < 4 * 1024 * 1024) {
            QByteArray code(4096, '\0');
            for (char& c : code)
                c = char(generator.bounded(generator.bounded(2) ? 256 : 16));
            bytes += code + QByteArray(1024, char(0xFF));
        }
        bytes.truncate(4 * 1024 * 1024);
        return bytes;
    }();
    return image;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// MB/s of the image's size over the median of the turns' times.
struct Turns
{
    std::vector<double> seconds;

    template <typename Work>
    void time(Work work)
    {
        const double start = threadSeconds();
        work();
        seconds.push_back(threadSeconds() - start);
    }
    double speed()
    {
        std::sort(seconds.begin(), seconds.end());
        return firmwareImage().size() / megabyte / seconds[seconds.size() / 2];
    }
};

void reportSpeeds(benchmark::State& state, Turns& ours, Turns& zlib, Turns& raw)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * firmwareImage().size());
    const double oursSpeed = ours.speed();
    const double zlibSpeed = zlib.speed();
    const double rawSpeed = raw.speed();
    state.counters["MBps"] = oursSpeed;
    state.counters["zlib_MBps"] = zlibSpeed;
    state.counters["x_zlib"] = oursSpeed / zlibSpeed;
    state.counters["raw_MBps"] = rawSpeed;
    state.counters["raw_x_zlib"] = rawSpeed / zlibSpeed;
    state.counters["x_raw"] = oursSpeed / rawSpeed;
}

// Each turn: ours timed by the benchmark and by the turns, then zlib and the
// library call alone outside the benchmark's timing.
template <typename Ours, typename Zlib, typename Raw>
void runTurns(benchmark::State& state, Ours ours, Zlib zlib, Raw raw)
{
    Turns oursTurns, zlibTurns, rawTurns;
    for (auto _ : state) {
        oursTurns.time(ours);
        state.PauseTiming();
        zlibTurns.time(zlib);
        rawTurns.time(raw);
        state.ResumeTiming();
    }
    reportSpeeds(state, oursTurns, zlibTurns, rawTurns);
}

void BM_ImageCompress4MB(benchmark::State& state)
{
    const QByteArray& image = firmwareImage();
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(Kivo::ImageCompression::deflateLevel), libdeflate_free_compressor);
    std::vector<char> out(libdeflate_zlib_compress_bound(compressor.get(), size_t(image.size())));
    runTurns(
        state, [&] { benchmark::DoNotOptimize(Kivo::ImageCompression::compress(image).size()); },
        [&] { benchmark::DoNotOptimize(KivoTest::zlibDeflate(image).size()); },
        [&] {
            benchmark::DoNotOptimize(libdeflate_zlib_compress(compressor.get(), image.constData(), size_t(image.size()),
                                                              out.data(), out.size()));
        });
    state.counters["size_vs_zlib"] =
        double(Kivo::ImageCompression::compress(image).size()) / KivoTest::zlibDeflate(image).size();
}
BENCHMARK(BM_ImageCompress4MB)->Unit(benchmark::kMillisecond);

void BM_ImageDecompress4MB(benchmark::State& state)
{
    const QByteArray& image = firmwareImage();
    const QByteArray stream = Kivo::ImageCompression::compress(image);
    if (Kivo::ImageCompression::inflate(stream).bytes != image) {
        state.SkipWithError("the image does not round-trip");
        return;
    }
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::vector<char> out(size_t(image.size()));
    runTurns(
        state, [&] { benchmark::DoNotOptimize(Kivo::ImageCompression::inflate(stream).bytes.size()); },
        [&] { benchmark::DoNotOptimize(KivoTest::zlibInflate(stream, image.size()).size()); },
        [&] {
            size_t produced = 0;
            benchmark::DoNotOptimize(libdeflate_zlib_decompress(decompressor.get(), stream.constData(),
                                                                size_t(stream.size()), out.data(), out.size(),
                                                                &produced));
        });
    state.counters["ratio"] = double(stream.size()) / image.size();
}
BENCHMARK(BM_ImageDecompress4MB)->Unit(benchmark::kMillisecond);

} // namespace
