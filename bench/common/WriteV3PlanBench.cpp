// The V3 write plan and its values on the benchmark program: 3,000 stored
// parameters of the scaled metadata database, the profiled ones at 40
// function prefixes, read from a chair whose store holds one NAPI at an older
// version, with a few edits (arg 0), or whose store is rebuilt (arg 1).
// Goal: directory, plan and values < 50 ms.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/WriteV3Plan.h"
#include "KivoCommon/kivoparams/set/WriteV3Values.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr std::size_t storedCount = 3000;
constexpr int functions = 40;

struct Program
{
    Program()
        : source(KivoTest::scaledSource())
    {
        set = Kivo::ParameterSet::create(KivoTest::scaledNapiTable(), &source);
        if (!set)
            return;
        // Two thirds profiled, at every function prefix; the rest chair-wide.
        std::vector<uint32_t> profiled;
        std::vector<uint32_t> chairWide;
        for (const auto& meta : set->store().metaParameters)
            if (!meta->isVirtual() && meta->definition().dataType != Enums::DataType_Blob)
                (meta->definition().profiled ? profiled : chairWide).push_back(meta->id());
        const std::size_t perFunction = std::min(profiled.size(), storedCount * 2 / 3 / functions);
        for (std::size_t i = 0; i < perFunction; ++i)
            for (int prefix = 1; prefix <= functions; ++prefix)
                set->addParameterById(Kivo::PId(profiled[i], uint8_t(prefix), false));
        for (std::size_t i = 0; i < chairWide.size() && set->parameters().size() < storedCount; ++i)
            set->addParameterById(Kivo::PId(chairWide[i], 1, false));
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

    const Kivo::Store::MetaDataSource& source;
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
    // Arg 1: the chair's store is rebuilt from nothing, so everything goes.
    const KivoComms::Blobs::CentralDirectory present =
        state.range(0) == 1 ? KivoComms::Blobs::CentralDirectory() : p.present;
    std::size_t written = 0;
    std::size_t actions = 0;
    for (auto _ : state) {
        KivoComms::Blobs::CentralDirectory wanted;
        {
            std::lock_guard<std::recursive_mutex> locker(p.set->mutex());
            wanted = Kivo::collectStoreObjects(p.set->store());
        }
        const Kivo::WriteV3Plan plan = Kivo::planWriteV3(present, wanted, &p.source);
        const Kivo::WriteV3Values values = Kivo::collectParameterSetObjects(p.set->parameters(), plan, present);
        actions = plan.actionCount();
        written = 0;
        for (const Kivo::WriteV3ScalarGroup& group : values.scalars)
            written += group.values.size();
        benchmark::DoNotOptimize(values);
    }
    state.counters["parameters"] = double(p.set->parameters().size());
    uint8_t highestPrefix = 0;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : p.set->parameters())
        highestPrefix = std::max(highestPrefix, parameter->pid().prefix());
    state.counters["functions"] = highestPrefix;
    state.counters["actions"] = double(actions);
    state.counters["scalars_written"] = double(written);
}
BENCHMARK(BM_WriteV3PlanAndValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
