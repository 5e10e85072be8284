/*
 * Covers how KivoQDX lists the options of an enumerated parameter, with labels, access levels and
 * the NAPIs that offer them, and how a NAPI table narrows that list. Parameter names and NAPI
 * versions are looked up on the same reader, which the fixture shares among its tests. Labels
 * follow the default QLocale of the moment. A last test without the fixture sends the option type
 * through QVariant.
 */
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/support/SampleQdx.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoTest::napi;

namespace {

// Reduces the items to their values in the order given, so one comparison checks both the
// selection and the sorting.
std::vector<uint32_t> values(const Kivo::EnumItems& items)
{
    std::vector<uint32_t> result;
    for (const Kivo::EnumItem& item : items)
        result.push_back(item.value);
    return result;
}

class EnumItems : public ::testing::Test
{
protected:
    // Opens the database once for the whole suite, so whatever the reader has cached is carried
    // from one test to the next. No test here may rely on a fresh reader.
    static void SetUpTestSuite()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qdx = std::make_unique<KivoQDX>(KivoTest::sampleQdxPath());
    }
    // Closes the reader at the end of the suite instead of leaving it to the destruction of static
    // objects at program exit.
    static void TearDownTestSuite() { qdx.reset(); }
    static std::unique_ptr<KivoQDX> qdx;
};

std::unique_ptr<KivoQDX> EnumItems::qdx;

} // namespace

TEST_F(EnumItems, ItemsCarryLabelAccessLevelAndNapis)
{
    const Kivo::EnumItems items = qdx->enumItems(209);
    ASSERT_EQ(values(items), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
    // access texts NULL, "any", Dealer, OEM, "HVR Engineering", Factory, "dealer"
    const int levels[] = {0, 0, 16, 32, 64, 8, 0};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // Items 2 and 6 differ only in the capital letter of their access text, and get 16 and 0:
        // the names are matched by case, and a text that is not recognised counts as no level.
        EXPECT_EQ(items[i].accessLevel, levels[i]);
        EXPECT_TRUE(items[i].icon.isEmpty());
        EXPECT_TRUE(items[i].sectionName.isEmpty());
        EXPECT_FALSE(items[i].exemptFromNapiFilter);
    }
    EXPECT_EQ(items[0].label, QStringLiteral("Metric"));
    EXPECT_EQ(items[0].napis, (std::vector<NapiData>{napi(1, 1), napi(1, 3)}));
    EXPECT_EQ(items[1].napis, std::vector<NapiData>{napi(1, 1)});
    EXPECT_EQ(items[2].napis, std::vector<NapiData>{napi(1, 3)});
    EXPECT_TRUE(items[6].napis.empty()); // an option tied to no NAPI
}

TEST_F(EnumItems, ItemsFollowTheSortOrder)
{
    EXPECT_EQ(values(qdx->enumItems(164)), (std::vector<uint32_t>{2, 1, 0}));
    const Kivo::EnumItems thirteen = qdx->enumItems(13);
    ASSERT_EQ(thirteen.size(), 4u);
    EXPECT_EQ(thirteen[3].label, QStringLiteral("Attendant only"));
    EXPECT_TRUE(qdx->enumItems(10).empty()); // not enumerated
    EXPECT_TRUE(qdx->enumItems(999999).empty());
}

TEST_F(EnumItems, LabelsFollowTheDefaultLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const Kivo::EnumItems german = qdx->enumItems(209);
    // Set back before the first check, since a failing ASSERT leaves the test at once and would
    // leave German in place for the following ones.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_GE(german.size(), 3u);
    EXPECT_EQ(german[0].label, QStringLiteral("Metrisch"));
    EXPECT_EQ(german[2].label, QStringLiteral("Prozent"));
}

// An item is kept if as many of the table's NAPIs offer it as offer the best one. For parameter 13
// with versions 1 and 3, item 0 is offered by two and item 1 by one, so only 0 stays. With version
// 1 alone both are offered once and both stay.
TEST_F(EnumItems, NapiTableKeepsTheItemsMostOfItsNapisOffer)
{
    struct Case
    {
        const char* table; // NAPI table blob: format, vector count, then count + (name, version) pairs
        int parameter;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"01 01 02 0101 0103", 13, {0}},       // NAPI 1 versions 1 and 3: only the item in both
        {"01 01 01 0101", 13, {0, 1}},          // version 1 alone: both items of version 1
        {"01 01 01 0103", 209, {0, 2, 3, 4}},
        {"01 02 01 0101 01 0103", 13, {0}},     // the versions in two vectors count the same
        {"01 01 01 2a01", 13, {}},              // a NAPI the database does not know
        {"01 01 02 0101 0103", 10, {}},         // not enumerated
        {"01 00", 13, {}},                      // an empty table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + std::to_string(c.parameter));
        const QByteArray blob = QByteArray::fromHex(QByteArray(c.table).replace(' ', ""));
        const Kivo::EnumItems items = qdx->enumItemsForNapiTable(c.parameter, blob);
        EXPECT_EQ(values(items), c.expected);
        // Unlike enumItems, this lookup leaves the NAPI list of its items empty, so callers cannot
        // filter its result a second time by NAPI.
        for (const Kivo::EnumItem& item : items)
            EXPECT_TRUE(item.napis.empty());
    }
    // The same bytes as the third case, which gives the values 0, 2, 3 and 4. The item at index 1
    // is therefore value 2, whose level is 16.
    const Kivo::EnumItems items = qdx->enumItemsForNapiTable(209, QByteArray::fromHex("0101010103"));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].label, QStringLiteral("Metric"));
    EXPECT_EQ(items[1].accessLevel, 16);
    // A malformed table gives no items rather than a failure.
    EXPECT_TRUE(qdx->enumItemsForNapiTable(13, QByteArray::fromHex("01")).empty());
}

TEST_F(EnumItems, ParameterNameIsTranslatedOrEmpty)
{
    EXPECT_EQ(qdx->parameterName(10), QStringLiteral("Forward speed"));
    EXPECT_EQ(qdx->parameterName(99), QStringLiteral("Drive lockout while charging"));
    EXPECT_TRUE(qdx->parameterName(999999).isEmpty());
}

// Versions can only be told for one NAPI type. Parameter 98 belongs to two, so it gets type 0 and
// no versions, the same answer as an unknown parameter.
TEST_F(EnumItems, NapiVersionsNeedASingleNapiType)
{
    const KivoQDX::ParameterNapiVersions drive = qdx->parameterNapiVersions(700);
    EXPECT_EQ(drive.type, 5);
    EXPECT_EQ(drive.versions, (std::vector<uint8_t>{1, 3}));
    const KivoQDX::ParameterNapiVersions twoTypes = qdx->parameterNapiVersions(98);
    EXPECT_EQ(twoTypes.type, 0);
    EXPECT_TRUE(twoTypes.versions.empty());
    const KivoQDX::ParameterNapiVersions unknown = qdx->parameterNapiVersions(999999);
    EXPECT_EQ(unknown.type, 0);
    EXPECT_TRUE(unknown.versions.empty());
    EXPECT_EQ(qdx->parameterNapiVersions(163).versions, (std::vector<uint8_t>{1, 2, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(EnumItem, TravelsInQVariantUnderItsNames)
{
    // Has to come before the lookups by name, because QMetaType::type gives 0 for a name that has
    // not been registered.
    const int id = Kivo::EnumItem::registerMetaTypes();
    EXPECT_EQ(QMetaType::type("Kivo::EnumItem"), id);
    EXPECT_NE(QMetaType::type("Kivo::EnumItems"), 0);
    Kivo::EnumItem item;
    item.value = 3;
    item.label = QStringLiteral("three");
    item.napis = {napi(7, 2)};
    const QVariant v = QVariant::fromValue(Kivo::EnumItems{item});
    const Kivo::EnumItems back = v.value<Kivo::EnumItems>();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].label, QStringLiteral("three"));
    EXPECT_EQ(back[0].napis, std::vector<NapiData>{napi(7, 2)});
}
