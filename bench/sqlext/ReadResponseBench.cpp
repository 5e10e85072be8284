// decodeReadResponse of a large bulk-read payload: 5,000 scalars and 100
// blobs of 1 KiB (goal: under 10 ms).
#include "sqlext/KivoSqlite.h"
#include "sqlext/ReadResponseCodec.h"

#include <benchmark/benchmark.h>

namespace {

// Builds the payload through the codec's own encoder, so decoding gets exactly the layout that
// encode writes.
QByteArray largePayload()
{
    ReadResponse response;
    // Scalar ids run from 0x01000000 to 0x01001387, blob ids from 0x01800000 to 0x01800063, so no
    // id occurs twice. The largest value, 4999 * 65536, still fits 32 bits.
    for (uint32_t i = 0; i < 5000; ++i)
        response.scalars.push_back({0x01000000u + i, i * 65536u});
    for (uint32_t i = 0; i < 100; ++i)
        response.blobs.push_back({0x01800000u + i, QByteArray(1024, char(i))});
    return KivoSql::ReadResponseCodec::encode(response).value;
}

void BM_DecodeReadResponse(benchmark::State& state)
{
    const QByteArray payload = largePayload();
    KivoSqlite& engine = KivoSqlite::instance();
    for (auto _ : state) {
        const ReadResponse response = engine.decodeReadResponse(payload);
        if (response.error || response.scalars.size() != 5000 || response.blobs.size() != 100)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(response);
    }
    // Counts encoded bytes, so the reported rate is payload consumed per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * payload.size());
}

// Decodes the same payload without KivoSqlite; the gap to BM_DecodeReadResponse is what the engine
// call adds.
void BM_DecodeReadResponseCodecOnly(benchmark::State& state)
{
    const QByteArray payload = largePayload();
    for (auto _ : state)
        benchmark::DoNotOptimize(KivoSql::ReadResponseCodec::decode(payload));
}

} // namespace

BENCHMARK(BM_DecodeReadResponse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeReadResponseCodecOnly)->Unit(benchmark::kMillisecond);
