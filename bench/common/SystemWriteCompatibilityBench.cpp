// Write compatibility as the GUI thread asks for it: the best level of a
// 16-vector NAPI table over a system of 64 nodes, while an engine thread
// keeps adding and removing a node. Goal: under 2 ms a call; the check works
// on a copy of the node list, so the engine's longest wait for the node
// lock (counter max_engine_wait_us) stays far below that.
#include "KivoCommon/system/System.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kNodes = 64;
constexpr int kVectors = 16;
constexpr int kNapisPerVector = 24;

KivoComms::Blobs::NapiData napi(int name, int version)
{
    return KivoComms::Blobs::NapiData{KivoComms::Blobs::NapiName(uint32_t(name)), uint8_t(version)};
}

std::shared_ptr<Kivo::Node> benchNode(int i)
{
    Kivo::NodeIdentity identity;
    identity.nodeId = uint8_t(i);
    identity.serial = 5000u + uint32_t(i);
    auto versions = std::make_shared<Kivo::AppVersions>();
    versions->hardwareVariant = uint16_t(i == 0 ? 3 : 60 + i % 8); // one main module
    auto node = std::make_shared<Kivo::Node>(identity, versions);
    std::vector<KivoComms::Blobs::NapiData> napis;
    for (int n = 0; n < kNapisPerVector; ++n)
        napis.push_back(napi(n, 1 + (n + i) % 3));
    node->setNapiData(std::make_shared<const Kivo::NodeNapis>(Kivo::NodeNapis{std::move(napis)}));
    return node;
}

void BM_BestWriteCompatibilityFromTheGuiThread(benchmark::State& state)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    for (int i = 0; i < kNodes; ++i)
        system->addNode(benchNode(i));
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    for (int v = 0; v < kVectors; ++v) {
        KivoComms::Blobs::NapiVector vector;
        for (int n = 0; n < kNapisPerVector; ++n)
            vector.push_back(napi(n, 1 + (n + v) % 3));
        table.vectors.push_back(vector);
    }

    std::atomic<bool> stop{false};
    std::atomic<long long> longestWaitUs{0};
    std::thread engine([&] {
        const std::shared_ptr<Kivo::Node> extra = benchNode(kNodes);
        while (!stop) {
            const auto before = std::chrono::steady_clock::now();
            system->nodes()->add(extra);
            const auto waited =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before)
                    .count();
            longestWaitUs = std::max<long long>(longestWaitUs, waited);
            system->nodes()->remove(extra);
            std::this_thread::yield();
        }
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(system->bestWriteCompatibility(table));
    stop = true;
    engine.join();
    state.counters["max_engine_wait_us"] = double(longestWaitUs.load());
}

} // namespace

BENCHMARK(BM_BestWriteCompatibilityFromTheGuiThread)->Unit(benchmark::kMicrosecond);
