// KivoQDX::storeSize of a parameter set of 5,000 scalars (the stored
// definitions of the scaled metadata database, profiled ones at several
// channel prefixes) and 200
// blobs of 1 KiB: the TEMP table filled through one prepared insert inside a
// transaction, then the store_size aggregate over it. Goal: < 100 ms.
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"

#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using Kivo::Parameter;

constexpr size_t scalarCount = 5000;
constexpr int blobCount = 200;
constexpr int blobBytes = 1024;

struct StoreFixture
{
    std::unique_ptr<KivoQDX> qdx;
    std::vector<std::shared_ptr<Parameter>> parameters;
    QByteArray napiTable;
};

std::shared_ptr<Parameter> make(const Kivo::ParameterDefinition& definition, uint8_t prefix)
{
    return Kivo::createParameter(std::make_shared<Kivo::Store::MetaParameter>(nullptr, definition), prefix);
}

StoreFixture& fixture()
{
    static StoreFixture built = [] {
        StoreFixture f;
        f.qdx = std::make_unique<KivoQDX>(KivoTest::scaledQdxPath());
        // Each stored scalar definition once, then the profiled ones at
        // further channel prefixes until there are 5,000.
        std::vector<Kivo::ParameterDefinition> scalars;
        std::set<uint32_t> seen;
        for (const Kivo::ParameterDefinition& definition : f.qdx->parameterDefinitions()) {
            if (definition.dataType != Enums::DataType_Blob && seen.insert(definition.id).second)
                scalars.push_back(definition);
        }
        for (int prefix = 1; prefix < 256 && f.parameters.size() < scalarCount; ++prefix) {
            for (const Kivo::ParameterDefinition& definition : scalars) {
                if (f.parameters.size() == scalarCount)
                    break;
                if (prefix > 1 && !definition.profiled)
                    continue;
                if (std::shared_ptr<Parameter> p = make(definition, uint8_t(prefix)))
                    f.parameters.push_back(p);
            }
        }
        for (int i = 0; i < blobCount; ++i) {
            Kivo::ParameterDefinition definition;
            definition.id = 0x800100u + uint32_t(i);
            definition.dataType = Enums::DataType_Blob;
            definition.displayType = Enums::ParamDisplayType_Blob;
            std::shared_ptr<Parameter> p = make(definition, 1);
            p->setBlobValue(QByteArray(blobBytes, char('a' + i % 26)));
            f.parameters.push_back(p);
        }
        // The NAPI table row is left empty: every NAPI of the database counts
        // at its highest version.
        return f;
    }();
    return built;
}

void BM_QdxStoreSize(benchmark::State& state)
{
    StoreFixture& f = fixture();
    if (f.parameters.size() != scalarCount + blobCount) {
        state.SkipWithError("the scaled database has too few parameters");
        return;
    }
    for (auto _ : state) {
        const QJsonObject size = f.qdx->storeSize(f.napiTable, f.parameters);
        if (size.isEmpty())
            state.SkipWithError("no result");
        benchmark::DoNotOptimize(size);
    }
    const QJsonObject size = f.qdx->storeSize(f.napiTable, f.parameters);
    state.counters["directoryEntries"] = size.value(QStringLiteral("centralDirectoryCount")).toDouble();
    state.counters["blocks"] = size.value(QStringLiteral("storeBlockCount")).toDouble();
}

} // namespace

BENCHMARK(BM_QdxStoreSize)->Unit(benchmark::kMillisecond);
