// Image compression of a 4 MB firmware-like image, beside stock zlib at the
// same settings (level 6, 32 KiB window) in the same run. Counters: MBps ours,
// zlib_MBps zlib's (median of five), x_zlib ours over zlib's, and
// size_vs_zlib our compressed size over zlib's.
// Goals: each direction at least twice zlib's speed, the size within 1 %.
#include "KivoCommon/files/ImageCompression.h"
#include "tests/support/ZlibReference.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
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

// Median MB/s of a few runs of zlib.
template <typename Work>
double zlibSpeed(Work work)
{
    std::vector<double> speeds;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(work().size());
        speeds.push_back(firmwareImage().size() / megabyte / (double(timer.nsecsElapsed()) * 1e-9));
    }
    std::sort(speeds.begin(), speeds.end());
    return speeds[speeds.size() / 2];
}

// Speeds in MB/s, and ours over zlib's.
void reportSpeed(benchmark::State& state, const QElapsedTimer& timer, double zlib)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * firmwareImage().size());
    const double ours =
        double(state.iterations()) * firmwareImage().size() / megabyte / (double(timer.nsecsElapsed()) * 1e-9);
    state.counters["MBps"] = ours;
    state.counters["zlib_MBps"] = zlib;
    state.counters["x_zlib"] = ours / zlib;
}

void BM_ImageCompress4MB(benchmark::State& state)
{
    static const double zlib = zlibSpeed([] { return KivoTest::zlibDeflate(firmwareImage()); });
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(Kivo::ImageCompression::compress(firmwareImage()).size());
    reportSpeed(state, timer, zlib);
    state.counters["size_vs_zlib"] =
        double(Kivo::ImageCompression::compress(firmwareImage()).size()) / KivoTest::zlibDeflate(firmwareImage()).size();
}
BENCHMARK(BM_ImageCompress4MB)->Unit(benchmark::kMillisecond);

void BM_ImageDecompress4MB(benchmark::State& state)
{
    const QByteArray stream = Kivo::ImageCompression::compress(firmwareImage());
    static const double zlib = zlibSpeed([&stream] { return KivoTest::zlibInflate(stream, firmwareImage().size()); });
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(Kivo::ImageCompression::inflate(stream).bytes.size());
    reportSpeed(state, timer, zlib);
    state.counters["ratio"] = double(stream.size()) / firmwareImage().size();
}
BENCHMARK(BM_ImageDecompress4MB)->Unit(benchmark::kMillisecond);

} // namespace
