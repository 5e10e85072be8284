// Cold build of the stored and derived definition lists on the scaled
// metadata database (5,000 parameters, about 6,000 definition rows, 1,200
// enums of 8 items). Goal: at most 300 ms including the opening.
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"
#include "tests/support/TestEnvironment.h"

#include <benchmark/benchmark.h>

namespace {

QString scaledDatabase()
{
    return KivoTest::buildPath(QStringLiteral("databases/qdx-scaled.db"));
}

void buildLists(KivoQDX& qdx, benchmark::State& state)
{
    // What the process-wide lists are built from.
    KivoQDX::StoredAndDerived read = qdx.storedAndDerivedParameterDefinitions();
    const Kivo::ParameterDefinitions& stored = read.stored;
    const Kivo::ParameterDefinitions derived = buildDerivedParameterDefinitions(std::move(read.derived), stored);
    if (stored.size() < 5000)
        state.SkipWithError("the scaled database is missing or too small");
    state.counters["stored"] = double(stored.size());
    state.counters["derived"] = double(derived.size());
    benchmark::DoNotOptimize(derived.data());
}

// A fresh reader each time: opening, preparing, then both lists.
void BM_DefinitionListsColdBuild(benchmark::State& state)
{
    for (auto _ : state) {
        KivoQDX qdx(scaledDatabase());
        buildLists(qdx, state);
    }
}
BENCHMARK(BM_DefinitionListsColdBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both lists on a reader that is already open.
void BM_DefinitionListsOnOpenReader(benchmark::State& state)
{
    KivoQDX qdx(scaledDatabase());
    for (auto _ : state)
        buildLists(qdx, state);
}
BENCHMARK(BM_DefinitionListsOnOpenReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
