// The engine-side parameter tree of 20,000 nodes: 10 menus of 40 sections of
// 49 parameter nodes (19,600 parameters of 47 roles each, from the scaled
// metadata database, finalised) under one root. Measured:
// - BM_RequestRootOf20kNodes: requestRoot, the whole tree serialised and
//   announced to a queued receiver (the GUI mirror's connection). Goal
//   < 150 ms, with peak extra memory at most twice the map.
// - BM_BuildTreeOf20kNodes: making and attaching the nodes (index included).
// Memory, in an untimed pass: glibc's in-use heap bytes (mallinfo2) before
// the request and at the moment a direct receiver sees the map, after the
// queued receiver's copy was posted: that is the peak, since the map only
// grows while it is made and is dropped once delivered. "map_MB" is the heap
// a held map takes. "fastest_ms" is the least disturbed pass.
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Kivo::Parameter;
using Kivo::TreeNodeSource;
using Kivo::TreeSource;

constexpr int menuCount = 10;
constexpr int sectionsPerMenu = 40;
constexpr int parametersPerSection = 49;
constexpr int parameterCount = menuCount * sectionsPerMenu * parametersPerSection;

class BenchSet : public Kivo::ParameterSet_ParameterInterface
{
};

struct Parameters
{
    std::shared_ptr<BenchSet> set = std::make_shared<BenchSet>();
    std::vector<std::shared_ptr<Parameter>> all;
};

// Every stored scalar and enum definition of the scaled database, instance
// after instance on rising prefixes until there are enough.
const Parameters& parameters()
{
    static const Parameters made = [] {
        Parameters p;
        KivoQDX qdx(KivoTest::scaledQdxPath());
        std::vector<std::shared_ptr<Kivo::Store::MetaParameter>> metas;
        for (const Kivo::ParameterDefinition& definition : qdx.parameterDefinitions()) {
            if (definition.dataType == Enums::DataType_Blob)
                continue;
            metas.push_back(std::make_shared<Kivo::Store::MetaParameter>(&p.set->store(), definition));
            p.set->store().metaParameters.push_back(metas.back());
        }
        for (int prefix = 1; prefix < 256 && p.all.size() < size_t(parameterCount); ++prefix) {
            for (const auto& meta : metas) {
                if (p.all.size() == size_t(parameterCount))
                    break;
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

std::shared_ptr<TreeSource> buildTree(const Parameters& p)
{
    auto tree = std::make_shared<TreeSource>(p.set);
    TreeNodeSource* root = tree->createRoot();
    size_t next = 0;
    for (int m = 0; m < menuCount; ++m) {
        auto menu = std::make_shared<TreeNodeSource>(
            tree, std::make_unique<Kivo::TreeNodeData_Group>(CommonDefs::TreeNodeDisplayType_Menu,
                                                             QStringLiteral("Menu %1").arg(m), 461901 + m,
                                                             QStringLiteral("menu"), false));
        for (int s = 0; s < sectionsPerMenu; ++s) {
            auto section = std::make_shared<TreeNodeSource>(
                tree, std::make_unique<Kivo::TreeNodeData_Group>(CommonDefs::TreeNodeDisplayType_Section,
                                                                 QStringLiteral("Section %1").arg(s), s,
                                                                 QString(), false));
            for (int i = 0; i < parametersPerSection; ++i)
                section->appendChild(std::make_shared<TreeNodeSource>(tree, p.all[next++]));
            menu->appendChild(std::move(section));
        }
        root->appendChild(std::move(menu));
    }
    return tree;
}

bool complete(const Parameters& p, benchmark::State& state)
{
    if (p.all.size() != size_t(parameterCount)) {
        state.SkipWithError("the scaled database is missing or too small");
        return false;
    }
    return true;
}

double heapInUse()
{
    return double(mallinfo2().uordblks);
}

constexpr double megabyte = 1024.0 * 1024.0;

void BM_RequestRootOf20kNodes(benchmark::State& state)
{
    const Parameters& p = parameters();
    if (!complete(p, state))
        return;
    const std::shared_ptr<TreeSource> tree = buildTree(p);

    // What a held map of the whole tree takes.
    double mapBytes = 0;
    size_t nodes = 0;
    {
        const double before = heapInUse();
        const TreeSource::DataMap map = tree->root()->dataMap(false);
        mapBytes = heapInUse() - before;
        nodes = map.nodeCount();
    }

    // The mirror's connection is queued.
    QObject mirror;
    size_t delivered = 0;
    QObject::connect(tree.get(), &TreeSource::added, &mirror,
                     [&delivered](TreeSource::UID, const TreeSource::DataMap& map, uint) {
                         delivered += map.nodeCount();
                     },
                     Qt::QueuedConnection);

    // Peak, in a pass of its own (sampling the heap is slow): a direct
    // receiver, connected after the mirror, looks once the queued copy has
    // been posted.
    double peakExtra = 0;
    {
        const double base = heapInUse();
        QObject sampler;
        QObject::connect(tree.get(), &TreeSource::added, &sampler,
                         [&](TreeSource::UID, const TreeSource::DataMap&, uint) { peakExtra = heapInUse() - base; });
        tree->requestRoot();
        QCoreApplication::processEvents();
        delivered = 0;
    }

    // The fastest pass, too: on a loaded machine it is the least disturbed.
    double fastest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tree->requestRoot();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        fastest = fastest == 0 ? took.count() : std::min(fastest, took.count());
        state.PauseTiming();
        QCoreApplication::processEvents(); // the mirror takes it; the map is dropped
        // Each pass starts on a heap that no longer holds the last map's
        // million freed pieces, as the one request after a build does.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["fastest_ms"] = fastest;
    state.counters["nodes"] = double(nodes);
    state.counters["delivered_nodes"] = double(delivered) / double(state.iterations());
    state.counters["map_MB"] = mapBytes / megabyte;
    state.counters["peak_extra_MB"] = peakExtra / megabyte;
    state.counters["peak_over_map"] = mapBytes > 0 ? peakExtra / mapBytes : 0;
}
BENCHMARK(BM_RequestRootOf20kNodes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildTreeOf20kNodes(benchmark::State& state)
{
    const Parameters& p = parameters();
    if (!complete(p, state))
        return;
    size_t indexed = 0;
    for (auto _ : state) {
        std::shared_ptr<TreeSource> tree = buildTree(p);
        indexed = tree->indexedNodeCount();
        state.PauseTiming();
        tree.reset(); // destruction is not measured
        state.ResumeTiming();
    }
    state.counters["indexed"] = double(indexed);
}
BENCHMARK(BM_BuildTreeOf20kNodes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
