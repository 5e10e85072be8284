// A parameter set of 3,000 parameters from the scaled metadata database:
// 1,000 enums (8 items, 2 NAPI links each) whose item hook reads the user
// input configuration (209), 209 itself and 1,999 scalars. Measured: the
// finalisation of every parameter, and one change of 209 delivered to every
// other parameter. Goals: finalise < 1 s, one change < 20 ms.
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using Kivo::Parameter;
using Kivo::PId;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

// Both caps feed the pick and the completeness check: 1,000 enums, 1,999 scalars and 209 itself
// make the 3,000 parameters of a usable fixture.
constexpr int enumCount = 1000;
constexpr int scalarCount = 1999;
constexpr uint8_t chairVersion = 2; // the version of each scaled NAPI type on the chair

// The parameter set as the parameters see it, holding what the benchmark puts in.
class BenchSet : public Kivo::ParameterSet_ParameterInterface
{
public:
    // Gives null for an unknown id instead of throwing; the item hook relies on this to fall back
    // to its fixed limit.
    std::shared_ptr<Parameter> findParameter(PId id) const override
    {
        const auto it = parameters.find(id);
        return it == parameters.end() ? nullptr : it->second;
    }
    KivoComms::Blobs::NapiTableData napiTable() const override { return table; }
    bool isPopulated() const override { return true; }

    std::map<PId, std::shared_ptr<Parameter>> parameters;
    KivoComms::Blobs::NapiTableData table;
};

// Items up to four above the value of 209 at prefix 1.
Kivo::EnumItems itemsFollowing209(const Kivo::Parameter_Enum*,
                                  const std::weak_ptr<Kivo::ParameterSet_ParameterInterface>& weakSet,
                                  const Kivo::EnumItems& all)
{
    // The set is held weakly, so it may be gone by now; a lost set and a missing 209 both end in
    // the limit of 7.
    const std::shared_ptr<Kivo::ParameterSet_ParameterInterface> set = weakSet.lock();
    const std::shared_ptr<Parameter> configuration = set ? set->findParameter(PId(209, 1, false)) : nullptr;
    // With 209 at 2 the limit is 6: an item of value 6 stays and one of value 7 goes. The fallback
    // of 7 equals what a value of 3 gives.
    const uint32_t limit = configuration ? configuration->wordValue().toUInt() + 4 : 7;
    Kivo::EnumItems items;
    items.reserve(all.size());
    for (const Kivo::EnumItem& item : all)
        if (item.value <= limit)
            items.push_back(item);
    return items;
}

struct Fixture
{
    std::shared_ptr<BenchSet> set = std::make_shared<BenchSet>();
    // The same objects as in the set's map, but in the order picked; finalising and updating walk
    // this list.
    std::vector<std::shared_ptr<Parameter>> parameters;
    // Stays null when the database has no 209, which complete() checks before a benchmark uses it.
    std::shared_ptr<Parameter> configuration; // 209
};

// The definitions picked from the scaled database, read once.
const std::vector<Kivo::ParameterDefinition>& pickedDefinitions()
{
    // The static makes later fixtures reuse this list, so the database is not read again for each
    // iteration.
    static const std::vector<Kivo::ParameterDefinition> picked = [] {
        KivoQDX qdx(KivoTest::scaledQdxPath());
        std::vector<Kivo::ParameterDefinition> chosen;
        std::set<uint32_t> seen;
        int enums = 0;
        int scalars = 0;
        for (Kivo::ParameterDefinition& definition : qdx.parameterDefinitions()) {
            if (!seen.insert(definition.id).second)
                continue; // a parameter in two sections
            const bool scaled = definition.id >= 20000 && definition.id < 30000;
            // 209 lies outside the scaled id range and has no cap, so it is tested first; the seen
            // set keeps it to one entry.
            if (definition.id == 209) {
                chosen.push_back(definition);
            } else if (scaled && definition.dataType == Enums::DataType_Enum && enums < enumCount) {
                chosen.push_back(definition);
                ++enums;
            } else if (scaled && definition.dataType != Enums::DataType_Enum && scalars < scalarCount) {
                chosen.push_back(definition);
                ++scalars;
            }
        }
        return chosen;
    }();
    return picked;
}

void link(Fixture& fixture, const std::shared_ptr<Kivo::Store::MetaParameter>& meta, NapiData napi,
          std::map<std::pair<uint32_t, uint8_t>, std::shared_ptr<Kivo::Store::Napi>>& napis)
{
    // A new key yields a null pointer held in the map. Because this is a reference, filling it
    // below also stores it for the next parameter of the same name and version.
    std::shared_ptr<Kivo::Store::Napi>& record = napis[{uint32_t(napi.name), napi.version}];
    if (!record) {
        record = std::make_shared<Kivo::Store::Napi>();
        // A raw pointer into the set, which stays on the heap at the same address when the fixture
        // is returned by value.
        record->store = &fixture.set->store();
        record->napi = napi;
        fixture.set->store().napis.push_back(record);
    }
    record->metaParameters.push_back(meta);
    meta->napis.push_back(record);
}

Fixture makeFixture()
{
    Fixture fixture;
    // Four modules: the core NAPI and the 40 scaled types at one version each.
    fixture.set->table.version = 1;
    // The four vectors must exist before they are indexed below. Types 100 to 139 spread by
    // remainder, ten to each, so 101 goes to vector 1.
    fixture.set->table.vectors.resize(4);
    fixture.set->table.vectors[0].push_back({NapiName(1), 3});
    for (uint32_t type = 100; type < 140; ++type)
        fixture.set->table.vectors[type % 4].push_back({NapiName(type), chairVersion});

    std::map<std::pair<uint32_t, uint8_t>, std::shared_ptr<Kivo::Store::Napi>> napis;
    for (const Kivo::ParameterDefinition& definition : pickedDefinitions()) {
        auto meta = std::make_shared<Kivo::Store::MetaParameter>(&fixture.set->store(), definition);
        fixture.set->store().metaParameters.push_back(meta);
        // Names and versions here must match the table above. Id 20045 leaves 5 when divided by
        // 40, so it links to type 105, which sits in vector 1.
        if (definition.id == 209)
            link(fixture, meta, {NapiName(1), 3}, napis);
        else
            link(fixture, meta, {NapiName(100 + definition.id % 40), chairVersion}, napis);
        // The 1 has to agree with the hook's PId(209, 1, false), or the hook would not find 209
        // and every enum would keep the fixed limit.
        std::shared_ptr<Parameter> parameter = Kivo::createParameter(meta, 1);
        parameter->setParameterSet(fixture.set);
        meta->addInstance(parameter);
        // The cast gives null for scalars. 209 gets no hook, since its own items would then depend
        // on its own value.
        if (auto* enumParameter = qobject_cast<Kivo::Parameter_Enum*>(parameter.get()); enumParameter && definition.id != 209)
            enumParameter->setEnumItemsHook(&itemsFollowing209);
        fixture.set->parameters[parameter->pid()] = parameter;
        fixture.parameters.push_back(parameter);
        if (definition.id == 209)
            fixture.configuration = parameter;
    }
    return fixture;
}

// The selectable items of every enum: what the hooks and filters left.
double selectableItems(const Fixture& fixture)
{
    size_t count = 0;
    for (const std::shared_ptr<Parameter>& parameter : fixture.parameters)
        if (const auto* enumParameter = qobject_cast<const Kivo::Parameter_Enum*>(parameter.get()))
            count += enumParameter->selectableItems().size();
    return double(count);
}

bool complete(const Fixture& fixture, benchmark::State& state)
{
    if (fixture.parameters.size() != size_t(enumCount + scalarCount + 1) || !fixture.configuration) {
        state.SkipWithError("the scaled database is missing or too small");
        return false;
    }
    return true;
}

void BM_FinaliseEnumParameterSet(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fixture fixture = makeFixture();
        // SkipWithError does not leave the loop by itself, so the caller must return.
        if (!complete(fixture, state))
            return;
        state.ResumeTiming();
        for (const std::shared_ptr<Parameter>& parameter : fixture.parameters)
            parameter->finalise();
        state.PauseTiming();
        state.counters["selectable"] = selectableItems(fixture);
        fixture = Fixture(); // destruction is not measured
        // The timer must run again before the next pass, which begins by pausing it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FinaliseEnumParameterSet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneChangeOf209(benchmark::State& state)
{
    Fixture fixture = makeFixture();
    if (!complete(fixture, state))
        return;
    for (const std::shared_ptr<Parameter>& parameter : fixture.parameters)
        parameter->finalise();
    const Kivo::ParameterPropertyRoles roles{Kivo::ParameterPropertyRole::DisplayValue,
                                             Kivo::ParameterPropertyRole::ValueRevision};
    int value = 0;
    for (auto _ : state) {
        // Runs 1, 2, 3, 0, so each pass after the first differs from the last and the limit moves
        // through 5, 6, 7 and 4.
        value = (value + 1) % 4;
        fixture.configuration->setValue(value);
        // The change is delivered by hand to the 2,999 others, and this loop is timed together
        // with setValue.
        for (const std::shared_ptr<Parameter>& parameter : fixture.parameters)
            if (parameter != fixture.configuration)
                parameter->update(fixture.configuration.get(), &roles);
    }
    // Depends on where the cycle stopped: after 10 iterations 209 is 2, so the limit is 6.
    state.counters["selectable"] = selectableItems(fixture);
}
BENCHMARK(BM_OneChangeOf209)->Unit(benchmark::kMillisecond);

} // namespace
