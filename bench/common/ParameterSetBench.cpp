// The metadata store and the parameter set's lookups on the scaled metadata
// database. Goals: NapiTable::create for 40 NAPIs (about 3,800 definitions)
// under 100 ms; findParameter O(1) on average (flat over the set size); a
// GUI-thread findParameter under 2 ms, including the wait for the mutex,
// while the engine thread finalises and edits a 20,000-parameter set.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

namespace {

// A set of the scaled table with every stored definition at prefixes
// 1..prefixes.
std::shared_ptr<Kivo::ParameterSet> scaledSet(int prefixes)
{
    std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(KivoTest::scaledNapiTable(), &KivoTest::scaledSource());
    if (!set)
        return nullptr;
    std::vector<uint32_t> ids;
    for (const auto& meta : set->store().metaParameters) {
        if (!meta->isVirtual())
            ids.push_back(meta->id());
    }
    for (int prefix = 1; prefix <= prefixes; ++prefix) {
        for (uint32_t id : ids)
            set->addParameterById(Kivo::PId(id, uint8_t(prefix), false));
    }
    return set;
}

void BM_NapiTableCreate(benchmark::State& state)
{
    const KivoComms::Blobs::NapiTableData table = KivoTest::scaledNapiTable();
    std::size_t definitions = 0;
    for (auto _ : state) {
        Kivo::Store::MetaDataStore store(&KivoTest::scaledSource());
        Kivo::Store::NapiTable::create(store, table);
        definitions = store.metaParameters.size();
    }
    if (definitions < 3000)
        state.SkipWithError("the scaled database is missing or too small");
    state.counters["napis"] = 40;
    state.counters["definitions"] = double(definitions);
}
BENCHMARK(BM_NapiTableCreate)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One lookup in a set of state.range(0) prefixes of ~3,800 parameters.
void BM_FindParameter(benchmark::State& state)
{
    const std::shared_ptr<Kivo::ParameterSet> set = scaledSet(int(state.range(0)));
    if (!set || set->parameters().empty()) {
        state.SkipWithError("no scaled set");
        return;
    }
    std::vector<Kivo::PId> ids;
    for (const auto& parameter : set->parameters())
        ids.push_back(parameter->pid());
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set->findParameter(ids[next]));
        next = (next + 1) % ids.size();
    }
    state.counters["parameters"] = double(set->parameters().size());
}
BENCHMARK(BM_FindParameter)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kNanosecond);

// For comparison: the first match found by walking the list.
void BM_FindParameterByScan(benchmark::State& state)
{
    const std::shared_ptr<Kivo::ParameterSet> set = scaledSet(int(state.range(0)));
    if (!set || set->parameters().empty()) {
        state.SkipWithError("no scaled set");
        return;
    }
    const Kivo::ParameterSet::Parameters& list = set->parameters();
    std::vector<Kivo::PId> ids;
    for (const auto& parameter : list)
        ids.push_back(parameter->pid());
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    std::size_t next = 0;
    for (auto _ : state) {
        const Kivo::PId id = ids[next];
        benchmark::DoNotOptimize(
            std::find_if(list.begin(), list.end(), [id](const auto& p) { return p->pid() == id; }));
        next = (next + 1) % ids.size();
    }
    state.counters["parameters"] = double(list.size());
}
BENCHMARK(BM_FindParameterByScan)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// The GUI thread's lookups while the engine thread finalises the set and
// adds and removes parameters (argument 1), or with the engine idle
// (argument 0: what preemption alone costs on this machine). The slowest
// lookup is what a frame waits; over_2ms counts the lookups above budget.
void BM_GuiFindParameterWhileEngineFinalises(benchmark::State& state)
{
    const std::shared_ptr<Kivo::ParameterSet> set = scaledSet(5);
    if (!set || set->parameters().size() < 15000) {
        state.SkipWithError("no scaled set");
        return;
    }
    std::vector<Kivo::PId> ids;
    for (const auto& parameter : set->parameters())
        ids.push_back(parameter->pid());
    const Kivo::PId churnId(ids.front().baseId(), 200, false);

    std::atomic<bool> done{false};
    std::atomic<int> finalises{0};
    const bool engineRuns = state.range(0) != 0;
    std::thread engine([&] {
        while (engineRuns && !done.load()) {
            set->finalise();
            set->addParameterById(churnId);
            set->removeAndForget(set->findParameter(churnId));
            finalises.fetch_add(1);
        }
    });
    double slowest = 0;
    int over = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(set->findParameter(ids[next]));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
        over += ms > 2.0 ? 1 : 0;
        next = (next + 7919) % ids.size();
    }
    done = true;
    engine.join();
    state.counters["parameters"] = double(set->parameters().size());
    state.counters["slowest_ms"] = slowest;
    state.counters["over_2ms"] = over;
    state.counters["engine_rounds"] = finalises.load();
}
BENCHMARK(BM_GuiFindParameterWhileEngineFinalises)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0)->UseRealTime();

} // namespace
