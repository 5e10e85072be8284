/*
 * Measures the throughput of two CRC-32 functions over pseudo-random bytes, from 4 bytes to 1 MiB.
 * Each benchmark fills its buffer before the timed loop, and the fixed seed gives both the same
 * bytes at a given size, so their rates compare directly.
 */
#include "comms/messages/Crc32.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

KivoComms::ByteVector randomBytes(std::size_t size)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> byte(0, 255);
    KivoComms::ByteVector data(size);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(byte(random));
    return data;
}

void crc32Table(benchmark::State& state)
{
    const KivoComms::ByteVector data = randomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(KivoComms::crc32(data.data(), data.size(), 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void crc32Bitwise(benchmark::State& state)
{
    const KivoComms::ByteVector data = randomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(KivoComms::crc32Bitwise(data.data(), data.size(), 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

// The sizes are 4, 16, 256, 4096, 65536 and 1048576 bytes.
BENCHMARK(crc32Table)->RangeMultiplier(16)->Range(4, 1 << 20);
BENCHMARK(crc32Bitwise)->RangeMultiplier(16)->Range(4, 1 << 20);
