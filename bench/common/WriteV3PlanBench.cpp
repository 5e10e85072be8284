// The V3 write plan and its values on the benchmark program: 3,000 stored
// parameters of the scaled metadata database, the profiled ones at 40
// function prefixes, read from a chair whose store holds one NAPI at an older
// version, with a few edits. Goal: directory, plan and values < 50 ms.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/WriteV3Plan.h"
#include "KivoCommon/kivoparams/set/WriteV3Values.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr std::size_t storedCount = 3000;
constexpr int functions = 40;

// NAPI types 100..139 of the scaled database, version 1, ten to a vector.
KivoComms::Blobs::NapiTableData scaledTable()
{
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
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
        : qdx(KivoTest::scaledQdxPath())
        , source(qdx)
    {
        set = Kivo::ParameterSet::create(scaledTable(), &source);
        if (!set)
            return;
        std::vector<std::pair<uint32_t, bool>> definitions;
        for (const auto& meta : set->store().metaParameters)
            if (!meta->isVirtual())
                definitions.emplace_back(meta->id(), meta->definition.profiled);
        for (int prefix = 1; prefix <= functions && set->parameters().size() < storedCount; ++prefix)
            for (const auto& [id, profiled] : definitions) {
                if (set->parameters().size() >= storedCount)
                    break;
                if (prefix == 1 || profiled)
                    set->addParameterById(Kivo::PId(id, uint8_t(prefix), false));
            }
        for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters())
            parameter->setReadWordValue(Kivo::ScalarValue::fromRaw(1));
        for (std::size_t i = 0; i < set->parameters().size(); i += 100)
            set->parameters()[i]->setWordValue(Kivo::ScalarValue::fromRaw(2));
        // The chair held NAPI 100 at version 0.
        std::lock_guard<std::recursive_mutex> locker(set->mutex());
        present = Kivo::collectStoreObjects(set->store());
        for (KivoComms::Blobs::IdObject& object : present.idObjects)
            if (object.napi.name == KivoComms::Blobs::NapiName(100))
                object.napi.version = 0;
    }

    KivoQDX qdx;
    Kivo::Store::MetaDataSource source;
    std::shared_ptr<Kivo::ParameterSet> set;
    KivoComms::Blobs::CentralDirectory present;
};

Program& program()
{
    static Program instance;
    return instance;
}

void BM_WriteV3PlanAndValues(benchmark::State& state)
{
    Program& p = program();
    if (!p.set) {
        state.SkipWithError("the scaled metadata database gave no set");
        return;
    }
    std::size_t written = 0;
    std::size_t actions = 0;
    for (auto _ : state) {
        KivoComms::Blobs::CentralDirectory wanted;
        {
            std::lock_guard<std::recursive_mutex> locker(p.set->mutex());
            wanted = Kivo::collectStoreObjects(p.set->store());
        }
        const Kivo::WriteV3Plan plan = Kivo::planWriteV3(p.present, wanted, &p.source);
        const Kivo::WriteV3Values values = Kivo::collectParameterSetObjects(p.set->parameters(), plan, p.present);
        actions = plan.actionCount();
        written = 0;
        for (const Kivo::WriteV3ScalarGroup& group : values.scalars)
            written += group.values.size();
        benchmark::DoNotOptimize(values);
    }
    state.counters["parameters"] = double(p.set->parameters().size());
    state.counters["actions"] = double(actions);
    state.counters["scalars_written"] = double(written);
}
BENCHMARK(BM_WriteV3PlanAndValues)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
