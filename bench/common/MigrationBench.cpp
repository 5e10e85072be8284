// The migration chains from 4.2 to 6.2 and to 7.2 on a program of benchmark
// size: the chair-value generator's 4.2 program of two modules (tests/
// fixtures/qdx/sample-upgrades.sql, sample-upgrades7.sql) with 40 functions,
// grown by its profiled definitions at every further channel prefix until
// it holds 20,000 parameters (the scaled database's own NAPI types belong to
// no market release, so a migration would drop them with their parameters).
// Goals: the chain to 6.2 under 0.7 s, the chain to 7.2 under 1 s; the run on
// a copy of the set, with the copy and its installation, is measured beside
// them. "after" counts the parameters a chain leaves.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR62Migration.h"
#include "KivoCommon/migration/MR72Migration.h"
#include "KivoCommon/migration/MigrationRun.h"
#include "KivoCommon/system/System.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t programSize = 20000;

std::shared_ptr<Kivo::ParameterSet> benchmarkProgram()
{
    KivoTest::sampleQdx();
    KivoTest::ChairValueOptions options;
    options.functions = 40;
    const std::shared_ptr<Kivo::ParameterSet> set =
        KivoTest::populatedSet(Kivo::Napis::makeNapiTable(1, {2042, 2044}), options);
    if (!set)
        return nullptr;
    std::vector<uint32_t> profiled;
    for (const auto& meta : set->store().metaParameters) {
        if (!meta->isVirtual() && meta->definition().profiled)
            profiled.push_back(meta->id());
    }
    const auto unique = set->uniqueFinaliser();
    for (int prefix = 41; prefix < 255 && set->parameters().size() < programSize; ++prefix) {
        for (uint32_t id : profiled)
            set->addParameterById(Kivo::PId(id, uint8_t(prefix), false));
    }
    return set;
}

void runChain(benchmark::State& state, const Migration& migration)
{
    std::size_t parameters = 0;
    std::shared_ptr<Kivo::ParameterSet> set;
    for (auto _ : state) {
        state.PauseTiming();
        set.reset(); // a set's teardown is not the migration's time
        set = benchmarkProgram();
        if (!set) {
            state.SkipWithError("the benchmark program cannot be made");
            return;
        }
        parameters = set->parameters().size();
        state.ResumeTiming();
        migration.performMigration(*set);
        benchmark::DoNotOptimize(set->napiTable());
        state.counters["after"] = double(set->parameters().size());
    }
    state.counters["parameters"] = double(parameters);
}

void BM_MigrationChain42To62(benchmark::State& state)
{
    runChain(state, Kivo::MR62Migration());
}
BENCHMARK(BM_MigrationChain42To62)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MigrationChain42To72(benchmark::State& state)
{
    runChain(state, Kivo::MR72Migration());
}
BENCHMARK(BM_MigrationChain42To72)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MigrationRunOnACopy(benchmark::State& state)
{
    std::shared_ptr<Kivo::System> system;
    std::shared_ptr<Kivo::ParameterSet> migrated;
    for (auto _ : state) {
        state.PauseTiming();
        migrated.reset();
        system = Kivo::System::create();
        system->setParameterSet(benchmarkProgram());
        state.ResumeTiming();
        migrated = Kivo::migrateSystemSet(*system, Kivo::MR62Migration());
        benchmark::DoNotOptimize(migrated);
    }
}
BENCHMARK(BM_MigrationRunOnACopy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
