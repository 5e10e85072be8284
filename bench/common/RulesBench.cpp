// The rules blob validation suite and the selection trees of the rule
// editor, on the scaled metadata database.
//
// - The nine checks of a rules blob of 200 rules with 3 inputs each (600
//   rows of rules()), on distinct virtual I/O that the NAPI table supports.
//   Such a blob is over the three limits (400 expressions, 800 active
//   inputs, 400 active outputs), so three checks fail; their warnings are
//   filtered out, as a release build's logging setting would.
//   Goal: under 20 ms for the suite.
// - The cold build of the full input tree (about 2,000 nodes) and of the
//   input tree restricted to a table that supports all of its 1,800 leaves.
//   Each holds the metadata lock for its whole call, so the time is the
//   lock's hold. Goal: under 30 ms.
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "sqlext/RulesCodec.h"
#include "sqlext/UserNavigationCodec.h"
#include "tests/support/SampleQdx.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Kivo::ControlIO::VIDRole_Input;

constexpr int ruleCount = 200;
constexpr int inputsPerRule = 3;
constexpr uint16_t firstScaledId = 30000; // scaled virtual inputs and outputs 30000..31799

// NAPI types 100..139 in versions 1..3: every scaled virtual input and output.
KivoComms::Blobs::NapiTableData scaledNapis()
{
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    table.vectors.emplace_back();
    for (uint32_t type = 100; type < 140; ++type) {
        for (uint8_t version = 1; version <= 3; ++version) {
            KivoComms::Blobs::NapiData napi;
            napi.name = KivoComms::Blobs::NapiName(type);
            napi.version = version;
            table.vectors.back().push_back(napi);
        }
    }
    return table;
}

QByteArray suiteRules()
{
    KivoSql::RulesModel model;
    for (int r = 0; r < ruleCount; ++r) {
        KivoSql::Rule rule;
        rule.output = uint16_t(firstScaledId + r);
        for (int i = 0; i < inputsPerRule; ++i) {
            const auto id = uint16_t(firstScaledId + r * inputsPerRule + i);
            rule.inputs.push_back({id, i == 2 && id % 2 == 0}); // even scaled inputs are state inputs
        }
        model.rules.push_back(rule);
    }
    return KivoSql::rulesCodec().encode(model).value;
}

QByteArray navigation()
{
    KivoSql::UserNavigationTable table;
    table.profiles.push_back({1, 0, {{1, 0, 0, 1, 0, 0}, {2, 0, 3, 2, 0, 0}}});
    return KivoSql::UserNavigationCodec::encode(table);
}

void BM_RuleCheckSuite(benchmark::State& state)
{
    KivoQDX qdx(KivoTest::scaledQdxPath());
    const QByteArray rules = suiteRules();
    const QByteArray napis = scaledNapis().encode();
    const QByteArray users = navigation();
    int failed = 0;
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.warning=false"));
    for (auto _ : state) {
        failed = 0;
        failed += qdx.runRulesValidationCheck_validInputIds(rules) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_validOutputIds(rules) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_uniqueLinkOutputs(rules) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_inputGuardedness(rules) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_maxNumberOfLogicExpressions(rules) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_maxNumberOfActiveVirtualInputs(rules) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_maxNumberOfActiveVirtualOutputs(rules) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_ruleTreesSupportedByNapis(rules, napis) != KivoQDX::OK;
        failed += qdx.runRulesValidationCheck_functionsPresent(rules, users) != KivoQDX::OK;
    }
    QLoggingCategory::setFilterRules(QString());
    state.counters["failedChecks"] = failed;
}
BENCHMARK(BM_RuleCheckSuite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A fresh reader per round (opened outside the timing), then one tree.
template<typename Build>
void coldTree(benchmark::State& state, const Build& build)
{
    size_t nodes = 0;
    for (auto _ : state) {
        KivoQDX qdx(KivoTest::scaledQdxPath());
        const auto start = std::chrono::steady_clock::now();
        nodes = build(qdx).nodeCount();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["nodes"] = double(nodes);
    if (nodes < 2000)
        state.SkipWithError("the scaled database is missing or too small");
}

void BM_FullSelectionTreeColdBuild(benchmark::State& state)
{
    coldTree(state, [](KivoQDX& qdx) -> const Kivo::VirtualIOSelectionNode& {
        return qdx.getVirtualIOSelectionNodeTree(VIDRole_Input);
    });
}
BENCHMARK(BM_FullSelectionTreeColdBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_NapiSelectionTreeColdBuild(benchmark::State& state)
{
    const KivoComms::Blobs::NapiTableData table = scaledNapis();
    coldTree(state, [&table](KivoQDX& qdx) -> const Kivo::VirtualIOSelectionNode& {
        return *qdx.inputSelectionTreeForNapis(table);
    });
}
BENCHMARK(BM_NapiSelectionTreeColdBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace
