// Cached channel lookups from two threads, as the GUI and the engine thread
// make them from parameter hooks: 1,000,000 hits in all, every answer already
// in the reader's caches. Goal: at least 5,000,000 hits per second.
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Kivo::ControlIO::VIDRole_Input;
using Kivo::ControlIO::VIDRole_Output;
using Kivo::ControlIO::VirtualId;

constexpr int hitsPerThread = 500000;
constexpr int threadCount = 2;

// One round over the lookups a visibility or enum hook makes.
int lookUp(KivoQDX& qdx, int i)
{
    switch (i % 4) {
    case 0:
        return qdx.channelInstance(uint8_t(1 + i % 6)).has_value();
    case 1:
        return qdx.virtualIoChannel(VirtualId(VIDRole_Input, uint16_t(1024 + i % 144))).has_value();
    case 2:
        return qdx.virtualIoBaseId(VirtualId(VIDRole_Output, uint16_t(25600 + i % 4)));
    default:
        return qdx.parameterChannelAccessLevel(Kivo::PId(1160, uint8_t(1 + i % 17), false)).value_or(0);
    }
}

void BM_CachedChannelLookupsTwoThreads(benchmark::State& state)
{
    KivoQDX qdx(KivoTest::sampleQdxPath());
    if (!qdx.isOpen()) {
        state.SkipWithError("the sample database is missing");
        return;
    }
    for (int i = 0; i < 4 * 144; ++i)
        lookUp(qdx, i); // fill the caches
    std::atomic<long> sink{0};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&qdx, &sink, t] {
                long local = 0;
                for (int i = 0; i < hitsPerThread; ++i)
                    local += lookUp(qdx, i + t);
                sink += local;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    benchmark::DoNotOptimize(sink.load());
    state.SetItemsProcessed(state.iterations() * hitsPerThread * threadCount);
}
BENCHMARK(BM_CachedChannelLookupsTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
