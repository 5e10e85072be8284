// The chair profile: the built-in sample chair agrees with the sample
// metadata database, and a profile that is not one is refused with the field
// that is wrong.
#include "tests/support/SampleQdx.h"

#include "simulator/ChairProfile.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace KivoChairSim;

namespace {

std::set<int64_t> integers(const QString& sql)
{
    KivoQDX::Rows rows;
    KivoTest::sampleQdx().sqlQuery(sql, rows);
    std::set<int64_t> values;
    for (const QVariantHash& row : rows)
        values.insert(row.begin().value().toLongLong());
    return values;
}

} // namespace

TEST(ChairProfile, SampleNodesAreModulesOfTheSampleDatabase)
{
    const ChairProfile& chair = ChairProfile::sample();
    ASSERT_EQ(chair.nodes.size(), 4u);
    const std::set<int64_t> variants = integers("SELECT variant_index FROM variant");
    const NodeProfile* key = chair.node(chair.interface.bluetoothController);
    ASSERT_TRUE(key);
    EXPECT_GE(key->name.hardwareVariant, 200);
    EXPECT_LT(key->name.hardwareVariant, 250);
    for (const NodeProfile& node : chair.nodes) {
        SCOPED_TRACE(node.id);
        if (&node != key) {
            EXPECT_TRUE(variants.count(node.name.hardwareVariant));
        }
        // Firmware slots the engine expects of the variant, none of them the
        // in-application programmer in slot 2.
        const bool fourSlots = node.name.hardwareVariant == 108 || node.name.hardwareVariant == 109
            || node.name.hardwareVariant == 113;
        EXPECT_EQ(node.version.applications.size(), fourSlots ? 4u : 3u);
        EXPECT_NE(node.version.applications.at(2).applicationId, 22);
        EXPECT_TRUE(node.hardwareParameter(116) || node.name.hardwareVariant == 60);
    }
    EXPECT_EQ(chair.certificate.accessLevel, 16);
    EXPECT_EQ(chair.interface.programming, 3);
    EXPECT_EQ(chair.interface.diagnostics, 1);
}

TEST(ChairProfile, SampleStoreHoldsTheParametersOfOneMarketRelease)
{
    const StoreProfile& store = ChairProfile::sample().store;
    const auto table = store.blobs.find(StoreProfile::NapiTableId);
    ASSERT_NE(table, store.blobs.end());
    const KivoComms::ByteVector& blob = table->second;
    ASSERT_GE(blob.size(), 3u);
    std::set<int64_t> tableNapis;
    for (std::size_t i = 3; i + 1 < blob.size(); i += 2)
        tableNapis.insert(blob[i] * 100 + blob[i + 1]);
    EXPECT_EQ(tableNapis, integers("SELECT napi_id FROM napivector_napi WHERE napi_vector_id = 4"));

    // A NAPI's chair-wide object holds its parameters that are not
    // profiled, its per-function object the profiled ones.
    std::set<int64_t> objectNapis;
    for (const StoreObject& object : store.objects) {
        const int napi = object.napiName * 100 + object.napiVersion;
        SCOPED_TRACE(napi);
        objectNapis.insert(napi);
        const std::set<int64_t> stored = integers(QStringLiteral(
            "SELECT p.parameter_id FROM param_napi AS p JOIN metaparameter AS m ON m.parameter_id = p.parameter_id "
            "WHERE p.napi_id = %1 AND m.data_type NOT IN ('Derived', 'Blob') AND m.profiled = %2")
                                                      .arg(napi)
                                                      .arg(object.kind == StoreObject::PerFunction ? 1 : 0));
        EXPECT_EQ(std::set<int64_t>(object.baseIds.begin(), object.baseIds.end()), stored);
    }
    EXPECT_EQ(objectNapis, tableNapis);

    // Every stored value lies in an object under its prefix (the store
    // version 800 is the store's own).
    for (const auto& scalar : store.scalars) {
        const uint32_t base = scalar.first & 0xFFFFFF;
        const uint8_t prefix = scalar.first >> 24;
        if (scalar.first == StoreProfile::StoreVersionId)
            continue;
        const bool held = std::any_of(store.objects.begin(), store.objects.end(), [&](const StoreObject& o) {
            const bool inObject = std::count(o.baseIds.begin(), o.baseIds.end(), base) > 0;
            const bool prefixOk = o.kind == StoreObject::ChairWide
                ? prefix == 1
                : std::count(o.functions.begin(), o.functions.end(), prefix) > 0;
            return inObject && prefixOk;
        });
        EXPECT_TRUE(held) << std::hex << scalar.first;
    }
    EXPECT_EQ(store.scalars.at(StoreProfile::StoreVersionId), 0x00030000u);
    const std::set<int64_t> blobs = integers("SELECT parameter_id FROM metaparameter WHERE data_type = 'Blob'");
    for (const auto& blob : store.blobs)
        EXPECT_TRUE(blobs.count(blob.first & 0xFFFFFF)) << std::hex << blob.first;
}

TEST(ChairProfile, RegisterSampleHoldsTheStoredParametersOfItsNapi)
{
    const ChairProfile& chair = ChairProfile::registerSample();
    ASSERT_TRUE(chair.registers);
    EXPECT_FALSE(chair.powered);
    const auto table = chair.registers->blobs.find(RegisterBank::NapiTableId);
    ASSERT_NE(table, chair.registers->blobs.end());
    ASSERT_EQ(table->second.size(), 5u);
    const int napi = table->second[3] * 100 + table->second[4];
    std::set<int64_t> held;
    for (const auto& scalar : chair.registers->scalars)
        held.insert(scalar.first & 0xFFFFFF);
    for (const auto& blob : chair.registers->blobs)
        if (blob.first != RegisterBank::NapiTableId)
            held.insert(blob.first & 0xFFFFFF);
    EXPECT_EQ(held, integers(QStringLiteral("SELECT p.parameter_id FROM param_napi AS p JOIN metaparameter AS m "
                                            "ON m.parameter_id = p.parameter_id WHERE p.napi_id = %1 "
                                            "AND m.data_type <> 'Derived'")
                                 .arg(napi)));
}

TEST(ChairProfile, SampleLogsAndStatisticsAreKnownToTheDatabase)
{
    const ChairProfile& chair = ChairProfile::sample();
    const std::set<int64_t> statistics = integers("SELECT stat_id FROM statistic");
    for (const auto& statistic : chair.statistics)
        EXPECT_TRUE(statistics.count(statistic.first));
    const std::set<int64_t> events = integers("SELECT event_code * 1000 + event_subcode FROM event");
    for (const auto& log : chair.logs)
        for (const auto& event : log.second)
            EXPECT_TRUE(events.count(event.code * 1000 + event.subcode)) << int(event.code);
}

TEST(ChairProfile, FieldsLeftOutKeepTheirDefaults)
{
    QString error;
    const auto profile = ChairProfile::fromJson(R"({"nodes": [{"id": 7, "variant": 60}], "mode": "firmwareUpgrade"})",
                                                &error);
    ASSERT_TRUE(profile) << error.toStdString();
    EXPECT_EQ(profile->mode, 0);
    EXPECT_TRUE(profile->powered);
    ASSERT_TRUE(profile->node(7));
    EXPECT_EQ(profile->node(7)->firmwareAlignment, 4);
    EXPECT_EQ(profile->node(7)->version.hardwareVariant, 60);
    EXPECT_TRUE(profile->store.objects.empty());
    EXPECT_FALSE(profile->registers);
    EXPECT_EQ(profile->rebootMs, 500);
    EXPECT_FALSE(profile->staysInFirmwareUpgradeMode);
    const auto slow = ChairProfile::fromJson(R"({"rebootMs": 60000, "staysInFirmwareUpgradeMode": true})", &error);
    ASSERT_TRUE(slow) << error.toStdString();
    EXPECT_EQ(slow->rebootMs, 60000);
    EXPECT_TRUE(slow->staysInFirmwareUpgradeMode);
}

TEST(ChairProfile, RefusedProfilesNameTheField)
{
    const struct
    {
        const char* json;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "expected a JSON object"},
        {"{\"name\": ", "not JSON"},
        {R"({"mode": "sleeping"})", "mode: expected \"normal\" or \"firmwareUpgrade\""},
        {R"({"nodes": [{"id": 300}]})", "nodes[0].id: 300 is outside 0..255"},
        {R"({"nodes": [{"id": 1}, {"id": 1}]})", "nodes[1].id: node 1 is listed twice"},
        {R"({"nodes": [{"id": 1, "applications": [{"version": [1, 2]}]}]})",
         "nodes[0].applications[0].version[0]: expected a list of 4 numbers"},
        {R"({"nodes": [{"id": 1, "applications": [{"built": "yesterday"}]}]})",
         "nodes[0].applications[0].built: expected an ISO 8601 time"},
        {R"({"store": {"blobs": {"0x01800001": "ABC"}}})", "store.blobs.0x01800001: expected hex digits"},
        {R"({"store": {"objects": [{"kind": 3}]}})", "store.objects[0].kind: 3 is outside 1..2"},
        {R"({"powered": "yes"})", "expected true or false"},
        {R"({"registers": {"tableTail": "0"}})", "registers.tableTail: expected hex digits"},
        {R"({"registers": {"scalars": {"0x013FF101": true}}})", "registers.scalars.0x013FF101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        QString error;
        EXPECT_FALSE(ChairProfile::fromJson(c.json, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

TEST(ChairProfile, FileErrorsNameTheFile)
{
    QTemporaryDir folder;
    QString error;
    EXPECT_FALSE(ChairProfile::fromFile(folder.filePath("missing.json"), &error));
    EXPECT_TRUE(error.startsWith(folder.filePath("missing.json"))) << error.toStdString();
}
