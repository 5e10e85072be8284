/*
 * Measures framing a payload into wire bytes and parsing it back, in one piece or in appended
 * pieces. The benchmarks share one payload maker and one table of sizes, so their figures can be
 * compared case by case. Both parse benchmarks build the wire bytes before the timed loop and stop
 * counting as valid if the frame's status is not Ok.
 */
#include "comms/messages/RawPacket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using KivoComms::ByteVector;
using KivoComms::RawPacket;

// Arguments: payload size, and 1 for a payload of 0xF0 only (every byte
// stuffed), 0 for random bytes.
ByteVector payloadFor(const benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    if (state.range(1) == 1)
        return ByteVector(size, 0xF0);
    // The fixed seed gives the same bytes for a given size on every run, so timings stay
    // comparable.
    std::mt19937 random(2);
    // The distribution is over int because the standard does not allow it over 8-bit types.
    std::uniform_int_distribution<int> byte(0, 255);
    ByteVector payload(size);
    for (uint8_t& b : payload)
        b = static_cast<uint8_t>(byte(random));
    return payload;
}

void frameSerialise(benchmark::State& state)
{
    const ByteVector payload = payloadFor(state);
    for (auto _ : state) {
        const RawPacket frame(0x56, payload);
        benchmark::DoNotOptimize(frame.serialise());
    }
    // Throughput here counts payload bytes, while the parse benchmarks count wire bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void frameParse(benchmark::State& state)
{
    const ByteVector wire = RawPacket(0x56, payloadFor(state)).serialise();
    for (auto _ : state) {
        const RawPacket frame(wire);
        if (frame.status() != RawPacket::Ok)
            state.SkipWithError("frame did not parse");
        benchmark::DoNotOptimize(frame.payload().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
}

// As the worker receives a long reply: the first piece, then 1 KiB appends.
void frameParseInAppends(benchmark::State& state)
{
    const ByteVector wire = RawPacket(0x56, payloadFor(state)).serialise();
    constexpr std::size_t piece = 1024;
    for (auto _ : state) {
        RawPacket frame(wire.data(), std::min(piece, wire.size()));
        // A wire of 2500 bytes arrives as 1024, 1024 and 452; one of 1024 or less skips this loop.
        for (std::size_t at = piece; at < wire.size(); at += piece)
            frame.append(wire.data() + at, std::min(piece, wire.size() - at));
        if (frame.status() != RawPacket::Ok)
            state.SkipWithError("frame did not parse");
        benchmark::DoNotOptimize(frame.payload().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
}

void frameSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"payload", "allF0"});
    for (const int64_t size : {0, 9, 860, 1720, 65535})
        benchmark->Args({size, 0});
    benchmark->Args({1720, 1});
    benchmark->Args({65535, 1});
}

} // namespace

BENCHMARK(frameSerialise)->Apply(frameSizes);
BENCHMARK(frameParse)->Apply(frameSizes);
BENCHMARK(frameParseInAppends)->Apply(frameSizes);
