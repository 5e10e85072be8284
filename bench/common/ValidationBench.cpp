// Re-validation after an edit: validateUserProfiles over a 20,000-parameter
// set of the scaled metadata, after each of 1,000 edits. Goal: under 1 ms a
// run, and no more than 5 times the floor, one pass over the parameters
// reading what the grouping reads (about 0.2 ms). The metadata lookups are
// cached, so only the first run may query.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

namespace CV = Kivo::ConfigurationValidation;

constexpr size_t targetParameters = 20000;
constexpr int edits = 1000;

// The scaled NAPI types 100..139 beside the VOSK2 vectors (flexible
// navigation, so that the navigation rules run too).
KivoComms::Blobs::NapiTableData benchmarkTable()
{
    KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk2NapiTable();
    for (uint32_t first = 100; first < 140; first += 10) {
        KivoComms::Blobs::NapiVector vector;
        for (uint32_t type = first; type < first + 10; ++type)
            vector.push_back({KivoComms::Blobs::NapiName(type), 1});
        table.vectors.push_back(vector);
    }
    return table;
}

struct Program
{
    Program()
        : source(KivoTest::scaledSource())
    {
        const KivoComms::Blobs::NapiTableData table = benchmarkTable();
        set = Kivo::ParameterSet::create(table, &source);
        if (!set)
            return;
        // Enough function prefixes for the target size.
        for (int functions = 1; functions <= 40 && set->parameters().size() < targetParameters; ++functions) {
            KivoTest::ChairValueOptions options;
            options.functions = functions;
            for (const auto& value : KivoTest::generateChairValues(table, options, &source).scalars)
                if (!set->findParameter(value.pid))
                    set->addParameterById(value.pid);
        }
        for (const auto& parameter : set->parameters())
            if (!parameter->pid().isVirtual() && parameter->metaData().dataType != Enums::DataType_Blob)
                editable.push_back(parameter);
        // Four profiles of a flexible-navigation chair with twelve functions.
        for (uint8_t id : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(255)}) {
            CV::Profile profile;
            profile.id = id;
            for (uint8_t i = 0; i < 3; ++i) {
                CV::Function function;
                function.id = uint8_t(profiles.size() * 3 + i + 1);
                function.prefix = function.id;
                function.purpose = i == 1 ? 1 : 0;
                function.input = id == 255 ? 6 : 1;
                profile.functions.push_back(function);
            }
            profiles.push_back(profile);
        }
    }

    const Kivo::Store::MetaDataSource& source;
    std::shared_ptr<Kivo::ParameterSet> set;
    std::vector<std::shared_ptr<Kivo::Parameter>> editable;
    CV::Profiles profiles;
};

Program& program()
{
    static Program instance;
    return instance;
}

bool ready(benchmark::State& state)
{
    if (!program().set || program().set->parameters().size() < targetParameters || program().editable.empty()) {
        state.SkipWithError("the scaled database is missing or too small");
        return false;
    }
    return true;
}

// One value edit, then the user-profile validation the table parameter runs.
void BM_ValidateUserProfilesAfterEdit(benchmark::State& state)
{
    if (!ready(state))
        return;
    Program& p = program();
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, p.editable.size() - 1);
    double slowest = 0;
    for (auto _ : state) {
        const std::shared_ptr<Kivo::Parameter>& edited = p.editable[pick(random)];
        edited->setWordValue(Kivo::ScalarValue::fromRaw(int32_t(random() & 1)));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CV::validateUserProfiles(p.profiles, *p.set));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["parameters"] = double(p.set->parameters().size());
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ValidateUserProfilesAfterEdit)->UseManualTime()->Iterations(edits)->Unit(benchmark::kMicrosecond);

// The floor: one pass over the set reading each parameter's metaprofile and prefix.
void BM_OnePassFloor(benchmark::State& state)
{
    if (!ready(state))
        return;
    const Kivo::ParameterSet::Parameters& parameters = program().set->parameters();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const auto& parameter : parameters)
            sum += parameter->metaData().profileId + parameter->pid().prefix();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["parameters"] = double(parameters.size());
}
BENCHMARK(BM_OnePassFloor)->Unit(benchmark::kMicrosecond);

} // namespace
