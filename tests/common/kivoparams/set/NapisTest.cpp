#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

using namespace Kivo::Napis;
using KivoComms::Blobs::NapiTableData;
using KivoComms::Blobs::NapiVector;
using KivoTest::napi;
using KivoTest::tableOf;

namespace {

NapiVector catalogueVector(int32_t id)
{
    KivoTest::sampleQdx();
    return catalogue().vectors.at(id).value;
}

// A document's blob value as the readers hand it over.
struct BlobRow
{
    uint32_t id = 0;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> bytesOf(const QByteArray& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

TEST(MarketReleases, HighestReleaseFollowsTheReleaseOrder)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> ids;
        QString highest;
    };
    const std::vector<Case> cases = {
        {"no vectors", {}, QStringLiteral("0.0")},
        {"4.2 and 4.3", {1, 806408}, QStringLiteral("4.3")},
        {"4.3 and 4.2", {806408, 1}, QStringLiteral("4.3")},
        {"10.0 comes after 6.2", {806410, 806411, 806409}, QStringLiteral("10.0")},
        {"7.2 before 10.0", {4, 806411}, QStringLiteral("10.0")},
        {"a name without order still beats none", {806412}, QStringLiteral("v ?")},
        {"and loses to any ordered one", {806412, 1}, QStringLiteral("4.2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NapiTableData table = tableOf({});
        for (int32_t id : c.ids)
            table.vectors.push_back(catalogueVector(id));
        EXPECT_EQ(highestMarketReleaseName(table), c.highest);
        // A vector the catalogue does not list, anywhere, makes it unknown.
        table.vectors.insert(table.vectors.begin() + std::ptrdiff_t(table.vectors.size() / 2), {napi(63, 1)});
        EXPECT_EQ(highestMarketReleaseName(table), QStringLiteral(" ?"));
    }
}

TEST(MarketReleases, CatalogueLookupsCompareVectorsAsMultisets)
{
    NapiVector shuffled = catalogueVector(806410);
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(marketReleaseName(shuffled), QStringLiteral("6.2"));
    EXPECT_EQ(marketReleaseId(shuffled), 806410);
    EXPECT_TRUE(isKnownMarketReleaseVector(shuffled));
    EXPECT_TRUE(isMarketRelease(shuffled, QStringLiteral("6.2")));
    EXPECT_FALSE(isMarketRelease(shuffled, QStringLiteral("6.2 "))); // exact text
    EXPECT_FALSE(isMarketRelease(shuffled, QStringLiteral("4.3")));

    NapiVector repeated = shuffled;
    repeated.push_back(repeated.front());
    EXPECT_EQ(marketReleaseName(repeated), QString());
    EXPECT_EQ(marketReleaseId(repeated), 0);
    EXPECT_FALSE(isKnownMarketReleaseVector(repeated));

    EXPECT_TRUE(isKnownMarketReleaseTable(tableOf({})));
    EXPECT_TRUE(isKnownMarketReleaseTable(tableOf({shuffled, catalogueVector(1)})));
    EXPECT_FALSE(isKnownMarketReleaseTable(tableOf({shuffled, repeated})));
    EXPECT_EQ(napiVectorIdsForMarketRelease(QStringLiteral("6.2")), (std::set<int32_t>{2070, 2071, 2072, 2073, 2074, 806409, 806410, 1415478}));
    EXPECT_TRUE(napiVectorIdsForMarketRelease(QStringLiteral("9.9")).empty());
    EXPECT_EQ(catalogue().vectors.at(806412).marketReleaseName, QStringLiteral("v ?"));
}

TEST(MarketReleases, FixedTablesAreBuiltFromTheCatalogue)
{
    KivoTest::sampleQdx();
    EXPECT_EQ(vosk1NapiTable(), tableOf({catalogueVector(806408)}));
    EXPECT_EQ(vosk2NapiTable(), tableOf({catalogueVector(806410), catalogueVector(806409)}));
    EXPECT_NE(vosk2NapiTable(), tableOf({catalogueVector(806409), catalogueVector(806410)})); // table order counts
    // An id the catalogue does not list is left out.
    EXPECT_EQ(makeNapiTable(1, {7777, 806409}), tableOf({catalogueVector(806409)}));
    EXPECT_EQ(makeNapiTable(2, {}).version, 2);
    EXPECT_EQ(wuz62NapiVectorIds(), (std::vector<int32_t>{1415478, 1415481, 1415491, 1415493}));
    EXPECT_EQ(wuz63NapiVectorIds(), (std::vector<int32_t>{1485662, 1485663, 1485654, 1485655}));
}

TEST(MarketReleases, NapiTableFromRowsTakesTheFirstTableBlob)
{
    KivoTest::sampleQdx();
    const NapiTableData stored = tableOf({{napi(1, 3), napi(11, 3)}});
    const NapiTableData legacy = tableOf({{napi(1, 1)}});
    struct Case
    {
        const char* name;
        std::vector<BlobRow> rows;
        NapiTableData expected;
    };
    const std::vector<Case> cases = {
        {"no rows", {}, vosk1NapiTable()},
        {"no table row", {{0x01800001, {1, 2}}}, vosk1NapiTable()},
        {"the table at prefix 1", {{0x01800001, {1}}, {0x01800006, bytesOf(stored.encode())}}, stored},
        {"any prefix, the first row wins",
         {{0x033FF082, bytesOf(legacy.encode())}, {0x01800006, bytesOf(stored.encode())}},
         legacy},
        {"undecodable bytes", {{0x01800006, {1, 1, 3, 1}}}, NapiTableData()},
        {"a row of another id whose low bytes differ", {{0x01800016, bytesOf(stored.encode())}}, vosk1NapiTable()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Kivo::napiTableFromRows(c.rows), c.expected);
    }
    EXPECT_TRUE(Kivo::napiTableFromRows(std::vector<BlobRow>{{0x01800006, {}}}).vectors.empty());
}

TEST(NapiPredicates, EachEntryIsTestedOnItsOwn)
{
    struct Case
    {
        const char* name;
        NapiTableData table;
        bool actuators, stability, stopDriving, constrained, flexible, fixed;
    };
    const std::vector<Case> cases = {
        {"no vectors", tableOf({}), false, false, false, false, false, true},
        {"seating module 2", tableOf({{napi(11, 2)}}), false, false, false, true, false, false},
        {"seating module 3", tableOf({{napi(11, 3)}}), false, false, false, false, true, false},
        {"both in two vectors", tableOf({{napi(11, 2)}, {napi(1, 3), napi(11, 3)}}), false, false, false, true, true,
         false},
        {"control I/O 6, joystick 4", tableOf({{napi(7, 6), napi(8, 4)}}), false, false, false, false, false, true},
        {"control I/O 7, joystick 5, inputs", tableOf({{napi(7, 7)}, {napi(8, 5), napi(14, 0)}}), true, true, true,
         false, false, true},
        {"version 255 is high", tableOf({{napi(7, 255), napi(11, 255)}}), false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doesConfigurationSupportActuators(c.table), c.actuators);
        EXPECT_EQ(doesConfigurationSupportStabilityCheck(c.table), c.stability);
        EXPECT_EQ(doesConfigurationSupportStopDrivingAndSeating(c.table), c.stopDriving);
        EXPECT_EQ(isConstrainedNavigationSystem(c.table), c.constrained);
        EXPECT_EQ(isFlexibleNavigationSystem(c.table), c.flexible);
        EXPECT_EQ(isFixedNavigationSystem(c.table), c.fixed);
    }
    const NapiTableData versions = tableOf({{napi(4, 3)}, {napi(4, 1), napi(9, 1)}, {napi(4, 3)}});
    EXPECT_EQ(napiVersions(versions, KivoComms::Blobs::NapiName(4)), (std::vector<uint8_t>{1, 3}));
    EXPECT_TRUE(napiVersions(versions, KivoComms::Blobs::NapiName(5)).empty());
}
