// Image compression of a 4 MB firmware-like image through zlib, beside the
// Crypto++ classes the stored streams were made with before (the same
// settings: level 6, 32 KiB window). Counters: MBps ours, previous_MBps the
// previous path's in the same run (median of five), x_previous and x_goal
// our speed over the previous path's and over the goal.
// Goals: inflate >= 250 MB/s, deflate >= 40 MB/s.
#include "KivoCommon/files/ImageCompression.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <cryptopp/filters.h>
#include <cryptopp/zlib.h>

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

std::string previousCompress(const QByteArray& bytes)
{
    std::string out;
    CryptoPP::ZlibCompressor compressor(new CryptoPP::StringSink(out), CryptoPP::Deflator::DEFAULT_DEFLATE_LEVEL,
                                        CryptoPP::Deflator::DEFAULT_LOG2_WINDOW_SIZE, true);
    compressor.Put(reinterpret_cast<const CryptoPP::byte*>(bytes.constData()), size_t(bytes.size()));
    compressor.MessageEnd();
    return out;
}

std::string previousDecompress(const QByteArray& stream)
{
    std::string out;
    CryptoPP::ZlibDecompressor decompressor(new CryptoPP::StringSink(out));
    decompressor.Put(reinterpret_cast<const CryptoPP::byte*>(stream.constData()), size_t(stream.size()));
    decompressor.MessageEnd();
    return out;
}

// Median MB/s of a few runs of the previous path.
template <typename Work>
double previousSpeed(Work work)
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

// Speeds in MB/s, and ours over the previous path's and over the goal.
void reportSpeed(benchmark::State& state, const QElapsedTimer& timer, double previous, double goal)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * firmwareImage().size());
    const double ours =
        double(state.iterations()) * firmwareImage().size() / megabyte / (double(timer.nsecsElapsed()) * 1e-9);
    state.counters["MBps"] = ours;
    state.counters["previous_MBps"] = previous;
    state.counters["x_previous"] = ours / previous;
    state.counters["x_goal"] = ours / goal;
}

void BM_ImageCompress4MB(benchmark::State& state)
{
    static const double previous = previousSpeed([] { return previousCompress(firmwareImage()); });
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(Kivo::ImageCompression::compress(firmwareImage()).size());
    reportSpeed(state, timer, previous, 40);
}
BENCHMARK(BM_ImageCompress4MB)->Unit(benchmark::kMillisecond);

void BM_ImageDecompress4MB(benchmark::State& state)
{
    const QByteArray stream = Kivo::ImageCompression::compress(firmwareImage());
    static const double previous = previousSpeed([&stream] { return previousDecompress(stream); });
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(Kivo::ImageCompression::inflate(stream).bytes.size());
    reportSpeed(state, timer, previous, 250);
    state.counters["ratio"] = double(stream.size()) / firmwareImage().size();
}
BENCHMARK(BM_ImageDecompress4MB)->Unit(benchmark::kMillisecond);

} // namespace
