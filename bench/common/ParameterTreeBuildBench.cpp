// The parameter tree building of 19,600 parameters (about 20,000 nodes):
// 10 pages of 40 sections of 49 parameters, given in an order that is none
// of the tree's, so that grouping and sorting are measured too. The
// definitions are the scaled metadata database's scalar and enum ones, each
// given its page and section. Goal: build < 150 ms. "fastest_ms" is the
// least disturbed pass.
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/ParameterTreeBuilding.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Kivo::Parameter;
using Kivo::TreeSource;

constexpr int pageCount = 10;
constexpr int sectionsPerPage = 40;
constexpr int parameterCount = pageCount * sectionsPerPage * 49;
constexpr uint32_t firstPageId = 2000000; // pages of no other meaning

class BenchSet : public Kivo::ParameterSet_ParameterInterface
{
};

struct Input
{
    std::shared_ptr<BenchSet> set = std::make_shared<BenchSet>();
    std::vector<std::shared_ptr<Parameter>> all;
};

const Input& input()
{
    static const Input made = [] {
        Input p;
        KivoQDX qdx(KivoTest::scaledQdxPath());
        std::vector<Kivo::ParameterDefinition> definitions;
        for (const Kivo::ParameterDefinition& definition : qdx.parameterDefinitions())
            if (definition.dataType != Enums::DataType_Blob)
                definitions.push_back(definition);
        if (definitions.empty())
            return p;
        for (int prefix = 1; prefix < 256 && p.all.size() < size_t(parameterCount); ++prefix) {
            for (const Kivo::ParameterDefinition& stored : definitions) {
                if (p.all.size() == size_t(parameterCount))
                    break;
                // Spread over pages and sections by a stride, so neighbours differ.
                const size_t n = p.all.size() * 7919 % size_t(parameterCount);
                Kivo::ParameterDefinition definition = stored;
                definition.profileId = firstPageId + uint32_t(n % pageCount);
                definition.profileName = QStringLiteral("Page %1").arg(n % pageCount);
                definition.sectionSortOrder = int32_t(n / pageCount % sectionsPerPage);
                definition.sectionName = QStringLiteral("Section %1").arg(definition.sectionSortOrder);
                auto meta = std::make_shared<Kivo::Store::MetaParameter>(&p.set->store(), definition);
                p.set->store().metaParameters.push_back(meta);
                std::shared_ptr<Parameter> parameter = Kivo::createParameter(meta, uint8_t(prefix));
                if (!parameter)
                    continue;
                parameter->setParameterSet(p.set);
                parameter->finalise();
                p.all.push_back(std::move(parameter));
            }
        }
        return p;
    }();
    return made;
}

void BM_ParameterTreeBuildOf20kNodes(benchmark::State& state)
{
    const Input& p = input();
    if (p.all.size() != size_t(parameterCount)) {
        state.SkipWithError("the scaled database is missing or too small");
        return;
    }
    KivoQDX qdx(KivoTest::scaledQdxPath());
    Kivo::ParameterTreeBuilding builder(&qdx, [] { return false; });
    size_t indexed = 0;
    double fastest = 0;
    for (auto _ : state) {
        auto tree = std::make_shared<TreeSource>(p.set);
        const auto start = std::chrono::steady_clock::now();
        builder.build(*tree, p.all);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        fastest = fastest == 0 ? took.count() : std::min(fastest, took.count());
        indexed = tree->indexedNodeCount();
        state.PauseTiming();
        tree.reset(); // destruction is not measured
        state.ResumeTiming();
    }
    state.counters["fastest_ms"] = fastest;
    state.counters["indexed"] = double(indexed);
}
BENCHMARK(BM_ParameterTreeBuildOf20kNodes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
