// The firmware-upgrade generators against instant replies: what one packet
// costs on the worker thread without any link, and what the compressed
// upgrade's construction costs on the engine thread.
#include "comms/generators/CompressedFUGGenerator.h"
#include "comms/generators/FUGGenerator.h"
#include "comms/link/KivoTransaction.h"
#include "comms/messages/Messages.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace KivoComms;

// The compression ratio's debug line would be timed with every construction.
void quietEngineLog()
{
    // The filter holds for the whole process, so it stays in force for benchmarks that run later.
    QLoggingCategory::setFilterRules(QStringLiteral("log.engine.debug=false"));
}

// Firmware-like bytes: runs of repeated code mixed with noise.
ByteVector firmware(std::size_t size)
{
    std::mt19937 random(5);
    ByteVector bytes(size);
    // Works in 256-byte stretches: bytes 0 to 255 are noise, 256 to 767 repeat the values 0 to 60,
    // then noise again. A third of the image is therefore hard to compress. The fixed seed makes
    // the image the same in each run.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = (i / 256) % 3 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(i % 61);
    return bytes;
}

// Runs the transaction as the worker would: each packet is encoded, answered
// at once with an acknowledge and handed back. Returns the packets sent.
int64_t runWithInstantReplies(const std::shared_ptr<KivoTransaction>& transaction)
{
    int64_t packets = 0;
    transaction->markRunning();
    while (std::unique_ptr<Packet> packet = transaction->nextPacket()) {
        // The request belongs to the packet, so this pointer must not be used once the packet has
        // been moved into handleReply.
        const SendType* request = packet->request.get();
        // The encoded bytes go nowhere, but encoding is part of the packet's cost and must not be
        // optimised away.
        benchmark::DoNotOptimize(packet->toRaw(request));
        const uint8_t node = 1;
        switch (request->type) {
        case FUGWriteEnable::Type:
            packet->fromRaw(packet.get(), FUGWriteEnableReply::Type, {node, 0, 0, 1, 0, 1}, request);
            break;
        case FUGWriteMemory::Type:
            packet->fromRaw(packet.get(), FUGWriteMemoryReply::Type, {node, 0}, request);
            break;
        case FUGWriteComplete::Type:
            packet->fromRaw(packet.get(), FUGWriteCompleteReply::Type, {node, 0}, request);
            break;
        default:
            // Such a packet is handed back without a reply filled in.
            break; // the time stamp awaits nothing
        }
        transaction->handleReply(std::move(packet));
        ++packets;
    }
    // The loop ends when nextPacket gives null, which alone doesn't tell success, so the error
    // state decides how the transaction is finished.
    transaction->finish(transaction->error() == KivoTransaction::NoError);
    return packets;
}

void plainUpgradeOfOneMiB(benchmark::State& state)
{
    const ByteVector image = firmware(1 << 20);
    int64_t packets = 0;
    for (auto _ : state) {
        auto transaction = std::make_shared<KivoTransaction>();
        // Building the generator is timed here, unlike in the compressed upgrade below.
        transaction->setGenerator(std::make_unique<FUGGenerator>(image, 1, 0, 2));
        packets += runWithInstantReplies(transaction);
    }
    state.counters["packets"] = benchmark::Counter(double(packets) / double(state.iterations()));
    // The counter takes the packets of all iterations, because the rate is formed over the whole
    // timed run. Inverted, it reads as seconds per packet: 1,000 packets in 0.5 s give 0.0005.
    state.counters["per_packet"]
        = benchmark::Counter(double(packets), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void compressedConstruction(benchmark::State& state)
{
    quietEngineLog();
    // The argument is in MiB: 8 gives 8,388,608 bytes.
    const ByteVector image = firmware(std::size_t(state.range(0)) << 20);
    double ratio = 0;
    for (auto _ : state) {
        // The ratio and the blocks can be read straight after construction, so the compression has
        // been paid for here. Destroying the generator is timed too.
        CompressedFUGGenerator generator(image, 1, 0, 10, 4096);
        ratio = generator.compressionRatio();
        benchmark::DoNotOptimize(generator.blocks().data());
    }
    state.counters["ratio"] = ratio;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void compressedUpgradeOfOneMiB(benchmark::State& state)
{
    quietEngineLog();
    const ByteVector image = firmware(1 << 20);
    int64_t packets = 0;
    for (auto _ : state) {
        // Compression would swamp the packet cost, so the generator is built with the clock
        // stopped. The transaction's release at the end of the pass is still timed.
        state.PauseTiming();
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setGenerator(std::make_unique<CompressedFUGGenerator>(image, 1, 0, 10, 4096));
        state.ResumeTiming();
        packets += runWithInstantReplies(transaction);
    }
    state.counters["packets"] = benchmark::Counter(double(packets) / double(state.iterations()));
    state.counters["per_packet"]
        = benchmark::Counter(double(packets), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void chunkWalk(benchmark::State& state)
{
    const ByteVector data = firmware(1 << 20);
    for (auto _ : state) {
        uint32_t chunks = 0;
        // Each chunk starts where the last one ended. The walk ends only if chunkLength returns
        // more than 0 for every offset inside the data.
        for (uint32_t offset = 0; offset < data.size(); ++chunks)
            offset += CompressedFUGGenerator::chunkLength(data, offset, uint32_t(state.range(0)));
        benchmark::DoNotOptimize(chunks);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

} // namespace

BENCHMARK(plainUpgradeOfOneMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(compressedConstruction)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(compressedUpgradeOfOneMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(chunkWalk)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
