// A large bulk-read reply: 5,000 scalars and 100 blobs of 1 KiB decoded
// through the SQL engine and the adapter into the reply's lists (goal:
// under 10 ms), and the log text of a reply of 5,000 entries.
#include "comms/messages/ParameterStoreMessages.h"
#include "comms/messages/ReadResponseAdapter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KivoComms;

BulkReadLists largeLists(std::size_t scalars, std::size_t blobs)
{
    BulkReadLists lists;
    for (uint32_t i = 0; i < scalars; ++i)
        lists.scalars.push_back({0x01000000u + i, i * 65536u});
    for (uint32_t i = 0; i < blobs; ++i)
        lists.blobs.push_back({0x01800000u + i, ByteVector(1024, uint8_t(i))});
    return lists;
}

void BM_BulkReadReplyDecode(benchmark::State& state)
{
    const ByteVector payload = *ReadResponseAdapter::encode(largeLists(5000, 100));
    const ReadParamsV2 request;
    for (auto _ : state) {
        const auto reply = decodeReply(payload, request);
        if (reply->status != 0 || reply->scalars.size() != 5000 || reply->blobs.size() != 100)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(payload.size()));
}

void BM_BulkReadReplyText(benchmark::State& state)
{
    ReadParamsReplyV2 reply;
    static_cast<BulkReadLists&>(reply) = largeLists(5000, 0);
    for (auto _ : state) {
        const std::string text = ReadParamsReplyV2::toString(&reply);
        benchmark::DoNotOptimize(text);
    }
}

} // namespace

BENCHMARK(BM_BulkReadReplyDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkReadReplyText)->Unit(benchmark::kMillisecond);
