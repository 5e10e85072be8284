#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/kivoparams/set/WriteV3Plan.h"
#include "KivoCommon/kivoparams/set/WriteV3Values.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using Kivo::PId;
using KivoComms::Blobs::CentralDirectory;
using KivoComms::Blobs::IdObject;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoComms::Blobs::ValueObject;

namespace {

// A set read from the generated chair: every value at its default, marked written.
struct ReadChair
{
    explicit ReadChair(int functions = 2)
    {
        KivoTest::sampleQdx();
        KivoTest::ChairValueOptions options;
        options.functions = functions;
        values = KivoTest::generateChairValues(Kivo::Napis::vosk2NapiTable(), options);
        set = Kivo::ParameterSet::create(Kivo::Napis::vosk2NapiTable());
        for (const Kivo::ScalarParameterValue& value : values.scalars)
            if (set->addParameterById(value.pid))
                set->findParameter(value.pid)->setReadWordValue(Kivo::ScalarValue::fromRaw(value.value));
        for (const Kivo::BlobParameterValue& value : values.blobs)
            if (set->addParameterById(value.pid))
                set->findParameter(value.pid)->setReadBlobValue(
                    QByteArray(reinterpret_cast<const char*>(value.value.data()), int(value.value.size())));
    }
    CentralDirectory wanted()
    {
        std::lock_guard<std::recursive_mutex> locker(set->mutex());
        return Kivo::collectStoreObjects(set->store());
    }

    KivoTest::ChairValues values;
    std::shared_ptr<Kivo::ParameterSet> set;
};

std::size_t scalarCount(const Kivo::WriteV3Values& values)
{
    std::size_t count = 0;
    for (const Kivo::WriteV3ScalarGroup& group : values.scalars)
        count += group.values.size();
    return count;
}

// Synthetic scalars of one NAPI (name 50), on unowned records.
struct SyntheticNapi
{
    SyntheticNapi() { napi->napi = NapiData{NapiName(50), 1}; }

    std::shared_ptr<Kivo::Parameter> scalar(uint32_t id, uint8_t prefix, bool profiled, int32_t raw)
    {
        Kivo::ParameterDefinition definition;
        definition.id = id;
        definition.profiled = profiled;
        auto meta = Kivo::Store::MetaParameter::fromDefinition(definition);
        meta->napis.push_back(napi);
        records.push_back(meta);
        auto parameter = KivoTest::makeTestParameter(meta, prefix);
        parameter->setReadWordValue(Kivo::ScalarValue::fromRaw(raw));
        return parameter;
    }

    std::shared_ptr<Kivo::Store::Napi> napi = std::make_shared<Kivo::Store::Napi>();
    std::vector<std::shared_ptr<Kivo::Store::MetaParameter>> records;
};

} // namespace

TEST(WriteV3Plan, AnEmptyChairStoreGetsEverythingButTheStoresOwnBlobs)
{
    ReadChair chair;
    ASSERT_TRUE(chair.set);
    const CentralDirectory wanted = chair.wanted();
    ASSERT_FALSE(wanted.idObjects.empty());
    const Kivo::WriteV3Plan plan = Kivo::planWriteV3(CentralDirectory(), wanted);
    EXPECT_TRUE(plan.blobsToRemove.empty());
    EXPECT_TRUE(plan.valueToRemove.empty());
    EXPECT_TRUE(plan.idsToRemove.empty());
    // Every wanted ID object with a stored id of its kind has its groups.
    const Kivo::Store::MetaDataSource& source = Kivo::Store::qdxSource();
    for (const IdObject& object : wanted.idObjects) {
        SCOPED_TRACE(int(object.napi.name));
        const std::vector<int32_t> ids = source.storedParameterIds(uint8_t(object.napi.name), object.napi.version);
        if (std::none_of(ids.begin(), ids.end(), [&source, &object](int32_t id) {
                const Kivo::ParameterDefinition* d = source.storedDefinition(uint32_t(id));
                return d && d->dataType != Enums::DataType_Blob && d->profiled == (object.kind == 2);
            }))
            continue;
        EXPECT_TRUE(std::any_of(plan.idsToAdd.begin(), plan.idsToAdd.end(), [&object](const Kivo::WriteV3IdGroup& g) {
            return g.napi == object.napi && g.kind == object.kind;
        }));
    }
    EXPECT_EQ(plan.actionCount(), plan.idsToAdd.size());

    const Kivo::WriteV3Values values =
        Kivo::collectParameterSetObjects(chair.set->parameters(), plan, CentralDirectory());
    // Each stored scalar goes, once per NAPI that holds it.
    std::vector<uint32_t> scalarIds;
    for (const Kivo::WriteV3ScalarGroup& group : values.scalars)
        for (const Kivo::ScalarParameterValue& value : group.values)
            scalarIds.push_back(value.pid.fullId());
    std::sort(scalarIds.begin(), scalarIds.end());
    scalarIds.erase(std::unique(scalarIds.begin(), scalarIds.end()), scalarIds.end());
    std::vector<uint32_t> generated;
    for (const Kivo::ScalarParameterValue& value : chair.values.scalars)
        generated.push_back(value.pid.fullId());
    EXPECT_EQ(scalarIds, generated);
    std::vector<uint32_t> expectedBlobs;
    for (const Kivo::BlobParameterValue& blob : chair.values.blobs) {
        const uint32_t base = blob.pid.baseId();
        if (base != 0x800002 && base != 0x800003 && base != 0x800005 && base != 0x800006)
            expectedBlobs.push_back(blob.pid.fullId());
    }
    std::vector<uint32_t> written;
    for (const Kivo::BlobParameterValue& blob : values.blobs)
        written.push_back(blob.pid.fullId());
    EXPECT_EQ(written, expectedBlobs);
    EXPECT_LT(written.size(), chair.values.blobs.size());

    // The chair now holds what was wanted: nothing is left to change or send.
    const Kivo::WriteV3Plan again = Kivo::planWriteV3(wanted, wanted);
    EXPECT_EQ(again, Kivo::WriteV3Plan());
    const Kivo::WriteV3Values unchanged = Kivo::collectParameterSetObjects(chair.set->parameters(), again, wanted);
    EXPECT_EQ(scalarCount(unchanged), 0u);
    EXPECT_TRUE(unchanged.blobs.empty());
}

TEST(WriteV3Plan, ANewNapiVersionReplacesItsObjectsAndRewritesItsValues)
{
    ReadChair chair;
    ASSERT_TRUE(chair.set);
    const CentralDirectory wanted = chair.wanted();
    const ValueObject firstValue = wanted.valueObjects.front();
    const NapiName name = NapiName(firstValue.napiName);
    // The chair held version 200 of that NAPI.
    CentralDirectory present = wanted;
    std::vector<IdObject> renamed;
    for (IdObject& object : present.idObjects)
        if (object.napi.name == name) {
            renamed.push_back(object);
            object.napi.version = 200;
        }
    ASSERT_FALSE(renamed.empty());
    std::sort(present.idObjects.begin(), present.idObjects.end(),
              [](const IdObject& a, const IdObject& b) { return a.napi != b.napi ? a.napi < b.napi : a.kind < b.kind; });
    // And two blobs the set no longer has: the NAPI table stays, the other goes.
    present.blobs.push_back(0x01800006);
    present.blobs.push_back(0x02800006);

    const Kivo::WriteV3Plan plan = Kivo::planWriteV3(present, wanted);
    EXPECT_EQ(plan.blobsToRemove, (std::vector<uint32_t>{0x02800006}));
    ASSERT_EQ(plan.idsToRemove.size(), renamed.size());
    for (const IdObject& removed : plan.idsToRemove)
        EXPECT_EQ(removed.napi, (NapiData{name, 200}));
    for (const ValueObject& value : present.valueObjects)
        EXPECT_EQ(std::count(plan.valueToRemove.begin(), plan.valueToRemove.end(), value),
                  value.napiName == int32_t(name) ? 1 : 0);
    ASSERT_FALSE(plan.idsToAdd.empty());
    for (const Kivo::WriteV3IdGroup& group : plan.idsToAdd)
        EXPECT_EQ(group.napi.name, name);

    // Every scalar of that NAPI is written, nothing else.
    const Kivo::WriteV3Values values = Kivo::collectParameterSetObjects(chair.set->parameters(), plan, present);
    ASSERT_FALSE(values.scalars.empty());
    std::size_t expected = 0;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : chair.set->parameters()) {
        const std::vector<NapiData> napis = parameter->requiredNapis();
        if (!parameter->pid().isVirtual() && parameter->metaData().dataType != Enums::DataType_Blob
            && std::any_of(napis.begin(), napis.end(), [name](const NapiData& n) { return n.name == name; }))
            ++expected;
    }
    for (const Kivo::WriteV3ScalarGroup& group : values.scalars)
        EXPECT_EQ(group.group, int32_t(name));
    EXPECT_EQ(scalarCount(values), expected);
    EXPECT_TRUE(values.blobs.empty());
}

TEST(WriteV3Plan, ScalarsAreGroupedByKindPrefixAndFifteenAndWrittenOnce)
{
    SyntheticNapi napi;
    std::vector<std::shared_ptr<Kivo::Parameter>> parameters;
    for (uint32_t id = 1; id <= 20; ++id)
        parameters.push_back(napi.scalar(100 + id, 3, true, int32_t(id)));
    for (uint32_t id = 1; id <= 5; ++id)
        parameters.push_back(napi.scalar(200 + id, 4, true, int32_t(id)));
    parameters.push_back(napi.scalar(7, 1, false, 70));
    parameters.push_back(parameters.front()); // listed twice

    const Kivo::WriteV3Values values = Kivo::collectParameterSetObjects(parameters, {}, CentralDirectory());
    ASSERT_EQ(values.scalars.size(), 4u);
    const struct
    {
        int32_t kind;
        std::size_t count;
        uint8_t prefix;
    } expected[] = {{1, 1, 1}, {2, 15, 3}, {2, 5, 3}, {2, 5, 4}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Kivo::WriteV3ScalarGroup& group = values.scalars[i];
        EXPECT_EQ(group.group, 50);
        EXPECT_EQ(group.kind, expected[i].kind);
        ASSERT_EQ(group.values.size(), expected[i].count);
        for (const Kivo::ScalarParameterValue& value : group.values)
            EXPECT_EQ(value.pid.prefix(), expected[i].prefix);
    }
    EXPECT_EQ(values.scalars[0].values[0].pid.fullId(), 0x01000007u);
    EXPECT_EQ(values.scalars[0].values[0].value, 70);

    // Against a chair that holds (50, 3): only prefix 4 and the chair-wide
    // value object (50, 0), which it lacks, are written; unless the plan
    // removes (50, 3).
    CentralDirectory present;
    present.valueObjects = {{50, 3}};
    EXPECT_EQ(scalarCount(Kivo::collectParameterSetObjects(parameters, {}, present)), 6u);
    Kivo::WriteV3Plan removing;
    removing.valueToRemove = {{50, 3}};
    EXPECT_EQ(scalarCount(Kivo::collectParameterSetObjects(parameters, removing, present)), 26u);
    // A modified value is written whatever the chair holds.
    present.valueObjects = {{50, 0}, {50, 3}, {50, 4}};
    EXPECT_EQ(scalarCount(Kivo::collectParameterSetObjects(parameters, {}, present)), 0u);
    parameters[4]->setWordValue(Kivo::ScalarValue::fromRaw(99));
    const Kivo::WriteV3Values modified = Kivo::collectParameterSetObjects(parameters, {}, present);
    ASSERT_EQ(scalarCount(modified), 1u);
    EXPECT_EQ(modified.scalars[0].values[0].pid, parameters[4]->pid());
    EXPECT_EQ(modified.scalars[0].values[0].value, 99);
}

TEST(WriteV3Plan, IdListsAreSplitIntoGroupsOfFifteen)
{
    KivoTest::sampleQdx();
    const Kivo::Store::MetaDataSource& source = Kivo::Store::qdxSource();
    CentralDirectory wanted;
    for (uint8_t version : {1, 3})
        for (int32_t kind : {1, 2})
            wanted.idObjects.push_back({NapiData{NapiName(1), version}, kind});
    const Kivo::WriteV3Plan plan = Kivo::planWriteV3(CentralDirectory(), wanted);
    for (const IdObject& object : wanted.idObjects) {
        SCOPED_TRACE(object.kind);
        std::vector<uint32_t> kept;
        for (int32_t id : source.storedParameterIds(1, object.napi.version)) {
            const Kivo::ParameterDefinition* definition = source.storedDefinition(uint32_t(id));
            if (definition && definition->dataType != Enums::DataType_Blob
                && definition->profiled == (object.kind == 2))
                kept.push_back(uint32_t(id));
        }
        std::vector<uint32_t> planned;
        std::size_t groups = 0;
        for (const Kivo::WriteV3IdGroup& group : plan.idsToAdd) {
            if (group.napi != object.napi || group.kind != object.kind)
                continue;
            ++groups;
            for (uint32_t id : group.ids)
                if (id != 0)
                    planned.push_back(id);
        }
        EXPECT_EQ(planned, kept);
        EXPECT_EQ(groups, (kept.size() + 14) / 15);
    }
}

TEST(WriteV3Plan, ReportListsEveryActionOnFourLines)
{
    EXPECT_EQ(Kivo::WriteV3Plan().report(), QStringLiteral("blobsToRemove: \nvalueToRemove: \nidsToRemove: \nidsToAdd: "));
    Kivo::WriteV3Plan plan;
    plan.blobsToRemove = {0x02800006, 0xFF800001};
    plan.valueToRemove = {{7, 0}, {7, 3}};
    plan.idsToRemove = {{NapiData{NapiName(7), 2}, 1}, {NapiData{NapiName(7), 2}, 2}};
    Kivo::WriteV3IdGroup group{NapiData{NapiName(7), 6}, 2, {}};
    group.ids[0] = 160;
    group.ids[1] = 163;
    group.ids[3] = 999; // after the first zero: not listed
    plan.idsToAdd = {group};
    EXPECT_EQ(plan.report(), QStringLiteral("blobsToRemove: 41943046|4286578689|\n"
                                            "valueToRemove: 7.0|7.3|\n"
                                            "idsToRemove: C7.2.1|F7.2.2|\n"
                                            "idsToAdd: 7.6.160|7.6.163|"));
    EXPECT_EQ(plan.actionCount(), 7u);
    Kivo::WriteV3Plan other = plan;
    EXPECT_EQ(other, plan);
    other.idsToAdd[0].ids[3] = 0;
    EXPECT_NE(other, plan);
}
