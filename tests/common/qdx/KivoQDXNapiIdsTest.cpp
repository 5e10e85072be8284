#include "KivoCommon/qdx/ImpliedDerivedParameters.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/UserNavigationVirtualBaseIds.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using KivoTest::napi;
using KivoTest::napiTable;
using KivoTest::SmallQdx;

namespace {

bool contains(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

} // namespace

TEST(KivoQDXNapiIds, VectorsHoldTheirPairsByTypeAfterTheirCount)
{
    const QHash<int32_t, KivoQDX::NapiVectorInfo> vectors = KivoTest::sampleQdx().napiVectors();
    // The row of vector 0 belongs to none; 5 is a remote's, 6 a power
    // module's that shapes joysticks.
    EXPECT_EQ(vectors.keys().size(), 57);
    EXPECT_FALSE(vectors.contains(0));
    const KivoQDX::NapiVectorInfo first = vectors.value(1);
    EXPECT_EQ(first.mrName, QStringLiteral("4.2"));
    EXPECT_EQ(first.rawVector, bytes({6, 1, 1, 5, 1, 7, 1, 8, 1, 9, 1, 11, 2}));
    EXPECT_EQ(vectors.value(4).mrName, QStringLiteral("7.2"));
}

TEST(KivoQDXNapiIds, AVectorWithoutAReadableNameIsNamedUnknown)
{
    const QString pairs = QStringLiteral(
        "INSERT INTO napi (id, type, version) VALUES (1, 9, 1), (2, 1, 3), (3, 7, 6);"
        "INSERT INTO napivector_napi (napi_vector_id, napi_id) VALUES (5, 3), (5, 1), (5, 2), (0, 1), (6, 2);"
        "INSERT INTO napi_vector (id, mr_name) VALUES (5, '3.9');");
    SmallQdx named(pairs);
    const QHash<int32_t, KivoQDX::NapiVectorInfo> vectors = named.qdx->napiVectors();
    EXPECT_EQ(vectors.value(5).rawVector, bytes({3, 1, 3, 7, 6, 9, 1}));
    EXPECT_EQ(vectors.value(5).mrName, QStringLiteral("3.9"));
    EXPECT_EQ(vectors.value(6).mrName, QStringLiteral("v ?")); // no name row

    SmallQdx unnamed(pairs + QStringLiteral("DROP TABLE napi_vector;"));
    EXPECT_EQ(unnamed.qdx->napiVectors().value(5).mrName, QStringLiteral("v ?"));
}

TEST(KivoQDXNapiIds, AVectorsPairsComeByType)
{
    SmallQdx small(QStringLiteral(
        "INSERT INTO napi (id, type, version) VALUES (1, 9, 1), (2, 1, 3), (3, 7, 6);"
        "INSERT INTO napivector_napi (napi_vector_id, napi_id) VALUES (5, 3), (5, 1), (5, 2);"));
    const KivoComms::Blobs::NapiVector five = {
        {KivoComms::Blobs::NapiName(1), 3}, {KivoComms::Blobs::NapiName(7), 6}, {KivoComms::Blobs::NapiName(9), 1}};
    EXPECT_EQ(small.qdx->napisOfVector(5), five);
    EXPECT_TRUE(small.qdx->napisOfVector(6).empty());
    EXPECT_EQ(small.qdx->napisOfVector(5), five); // now from what the first answer kept
}

TEST(KivoQDXNapiIds, MarketReleaseOrderOfKnownAndUnknownNames)
{
    KivoQDX& qdx = KivoTest::sampleQdx();
    EXPECT_EQ(qdx.marketReleaseOrder(QStringLiteral("6.0")), 30);
    EXPECT_EQ(qdx.marketReleaseOrder(QStringLiteral("7.3")), 50);
    EXPECT_EQ(qdx.marketReleaseOrder(QStringLiteral("6.0'; --")), -1);
    EXPECT_EQ(qdx.marketReleaseOrder(QString()), -1);
}

TEST(KivoQDXNapiIds, StoredIdsLeaveDerivedOnesOut)
{
    const std::vector<int32_t> ids = KivoTest::sampleQdx().storedParameterIds(7, 5);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_TRUE(contains(ids, 160));
    EXPECT_TRUE(contains(ids, 164));
    EXPECT_FALSE(contains(ids, 100036));
    EXPECT_FALSE(contains(KivoTest::sampleQdx().storedParameterIds(7, 6), 160));
    EXPECT_TRUE(KivoTest::sampleQdx().storedParameterIds(7, 99).empty());
}

TEST(KivoQDXNapiIds, DerivedIdsWithTheAdditionsAndRemovalsOfSomeTypes)
{
    KivoQDX& qdx = KivoTest::sampleQdx();
    struct Case
    {
        const char* name;
        uint8_t type;
        uint8_t version;
        int32_t id;
        bool present;
    };
    const std::vector<Case> cases = {
        {"seating module 3 adds 100010", 11, 3, 100010, true},
        {"seating module 2 does not", 11, 2, 100010, false},
        {"the joystick drops 100009", 8, 1, 100009, false},
        {"legacy inputs drop 100008", 14, 1, 100008, false},
        {"joystick rotation adds 1", 19, 1, 1, true},
        {"a control-I/O version that stores 160 adds 2", 7, 5, 2, true},
        {"one that does not store it adds nothing", 7, 6, 2, false},
        {"the database's own derived ids stay", 7, 6, 100036, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int32_t> ids = qdx.derivedParameterIds(c.type, c.version);
        EXPECT_EQ(contains(ids, c.id), c.present);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    }
    // The addition takes its ascending place, among the profile flags the
    // sample lists for navigation.
    const std::vector<int32_t> seating = qdx.derivedParameterIds(11, 3);
    const auto added = std::find(seating.begin(), seating.end(), 100010);
    ASSERT_NE(added, seating.end());
    ASSERT_NE(added, seating.begin());
    EXPECT_EQ(*(added - 1), 100003);
    EXPECT_EQ(*(added + 1), 100078);
    EXPECT_EQ(impliedDerivedParameterIds(), (std::vector<uint32_t>{2}));
}

TEST(KivoQDXNapiIds, ParameterKeysAreThePagedStoredParametersAtPrefix1)
{
    KivoQDX& qdx = KivoTest::sampleQdx();
    const std::vector<uint32_t> keys = qdx.parameterKeys(napiTable({napi(1, 3), napi(8, 1)}));
    ASSERT_FALSE(keys.empty());
    EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [](uint32_t key) { return key >> 24 == 1; }));
    // 98 is in both NAPIs of the table, and on one page: one key.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x01000000u | 98u), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x01000000u | 0x800001u), 1);
    const auto has = [&keys](uint32_t id) { return std::count(keys.begin(), keys.end(), 0x01000000u | id) > 0; };
    EXPECT_FALSE(has(1161));   // on no page
    EXPECT_FALSE(has(100000)); // derived
    EXPECT_FALSE(has(160));    // not in the table's NAPIs

    EXPECT_TRUE(qdx.parameterKeys(napiTable({napi(200, 1), napi(1, 9)})).empty());
    EXPECT_TRUE(qdx.parameterKeys(QByteArray("\x01\x05", 2)).empty()); // a blob the table function refuses
}

TEST(KivoQDXNapiIds, UserNavigationIdsAreOneFixedList)
{
    std::vector<const std::vector<uint32_t>*> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &userNavigationVirtualBaseIds(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [&seen](const auto* list) { return list == seen.front(); }));
    EXPECT_EQ(*seen.front(), (std::vector<uint32_t>{100006, 100007, 100004, 100005, 100078, 100003, 100001, 100000,
                                                    100010, 100002, 100079}));
}
