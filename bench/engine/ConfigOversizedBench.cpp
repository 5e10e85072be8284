// KivoEngine::isConfigOverSized, which runs at every open and compatibility
// check, on a program of about 3,000 parameters: the sample program's NAPIs
// plus one scaled NAPI type over many functions. Goal: < 100 ms.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int functions = 32;

std::shared_ptr<Kivo::ParameterSet> program()
{
    KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk2NapiTable();
    table.vectors.push_back({{KivoComms::Blobs::NapiName(100), 1}});
    const Kivo::Store::MetaDataSource& source = KivoTest::scaledSource();
    KivoTest::ChairValueOptions options;
    options.functions = functions;
    const KivoTest::ChairValues values = KivoTest::generateChairValues(table, options, &source);
    std::vector<KivoComms::BlobParameter> blobs = KivoTest::blobRecords(values);
    // The set builds its profile table from its function parameters.
    blobs.erase(std::remove_if(blobs.begin(), blobs.end(),
                               [](const KivoComms::BlobParameter& b) { return b.id == 0x0180002A; }),
                blobs.end());
    std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(table, &source);
    if (set)
        set->populate(KivoTest::scalarRecords(values), blobs, values.directory, 0);
    return set;
}

void configOversizedOnABigProgram(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=false\nlog.engine.debug=false"));
    const std::shared_ptr<Kivo::ParameterSet> set = program();
    if (!set) {
        state.SkipWithError("no program");
        return;
    }
    KivoEngine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.isConfigOverSized(set));
    state.counters["parameters"] = double(set->parameters().size());
    state.counters["oversized"] = engine.isConfigOverSized(set) ? 1 : 0;
}

} // namespace

BENCHMARK(configOversizedOnABigProgram)->Unit(benchmark::kMillisecond);
