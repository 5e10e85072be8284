/*
 * Exercises the filters that narrow an enum's item list by the chair's NAPI table and by the
 * user's access level, and the merge that builds the shown list from all items and the selectable
 * ones. Small local builders make items and tables, and results are mostly compared as lists of
 * values, so order counts as well as membership. The merge is tested twice: once for its output,
 * and once together with the shortcut that tells whether its output would equal the full list. The
 * last test covers the looser comparison of shown items.
 */
#include "KivoCommon/kivoparams/items/EnumItemFilters.h"
#include "tests/common/kivoparams/ChairSetSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Kivo::EnumItem;
using Kivo::EnumItems;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoComms::Blobs::NapiTableData;
using KivoTest::napi;

namespace {

// Defaults give an item without NAPIs at access level 0. The label follows from the value, so two
// items made with the same arguments are identical in all fields until a test changes one.
EnumItem item(uint32_t value, std::vector<NapiData> napis = {}, int32_t accessLevel = 0)
{
    EnumItem made;
    made.value = value;
    made.label = QStringLiteral("Option %1").arg(value);
    made.napis = std::move(napis);
    made.accessLevel = accessLevel;
    return made;
}

// The outer list holds the table's vectors and each inner list the NAPIs of one vector, so a test
// can spread versions of one name over several vectors.
NapiTableData table(std::vector<std::vector<NapiData>> vectors)
{
    NapiTableData made;
    made.version = 1;
    made.vectors = std::move(vectors);
    return made;
}

} // namespace

TEST(EnumItemFilters, NapiFilterAsksEachNameOfAnItem)
{
    struct Case
    {
        const char* name;
        NapiTableData chair;
        std::vector<NapiData> own;
        EnumItem candidate;
        bool kept;
    };
    // Has no NAPIs, exactly like the item of the first case, so the flag alone makes the
    // difference between kept and dropped.
    EnumItem exempt = item(1);
    exempt.exemptFromNapiFilter = true;
    // A name accepts an item when the table has a version the item lists and the item lists the
    // version the parameter itself requires. With 5.2 and 5.3 in the table and 5.3 required, an
    // item listing 5.1 and 5.2 is rejected; with 5.2 required it stays. One accepting name is
    // enough: 7.1 keeps an item whose name 5 fails.
    const std::vector<Case> cases = {
        {"an item without NAPIs goes", table({{napi(5, 2)}}), {}, item(1), false},
        {"an exempt item stays", table({{napi(5, 2)}}), {}, exempt, true},
        {"a listed version of the table keeps it", table({{napi(5, 2)}}), {}, item(1, {napi(5, 1), napi(5, 2)}), true},
        {"a version the table lacks drops it", table({{napi(5, 3)}}), {}, item(1, {napi(5, 1), napi(5, 2)}), false},
        {"a required version the item lacks rejects it", table({{napi(5, 2)}, {napi(5, 3)}}), {napi(5, 3)},
         item(1, {napi(5, 1), napi(5, 2)}), false},
        {"a version nobody requires does not reject", table({{napi(5, 2), napi(5, 3)}}), {napi(5, 2)},
         item(1, {napi(5, 1), napi(5, 2)}), true},
        {"another name can still accept", table({{napi(5, 2)}, {napi(5, 3), napi(7, 1)}}), {napi(5, 3)},
         item(1, {napi(5, 2), napi(7, 1)}), true},
        {"the table's other vectors count", table({{napi(1, 3)}, {napi(5, 2)}}), {}, item(1, {napi(5, 2)}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnumItems kept = Kivo::filterItemsByNapi(c.chair, c.own, {c.candidate});
        EXPECT_EQ(kept.size(), c.kept ? 1u : 0u);
    }
}

TEST(EnumItemFilters, NapiFilterKeepsTheOrderOfTheList)
{
    // Items 4 and 2 list 9.1 and stay in list order, not sorted by value; 0 has no NAPIs and 7
    // lists only version 2, which the table lacks.
    const EnumItems items = {item(4, {napi(9, 1)}), item(0), item(2, {napi(9, 1)}), item(7, {napi(9, 2)})};
    EXPECT_EQ(KivoTest::valuesOf(Kivo::filterItemsByNapi(table({{napi(9, 1)}}), {}, items)), (std::vector<uint32_t>{4, 2}));
}

TEST(EnumItemFilters, VersionIndexListsEachNameOnceAscending)
{
    // Name 7 has versions 6, 2 and 6 over two vectors; the index merges them into the ascending
    // range 2, 6 without the repeat.
    const Kivo::NapiVersionIndex index(table({{napi(7, 6), napi(1, 3)}, {napi(7, 2), napi(7, 6)}}));
    const auto [first, last] = index.versions(NapiName(7));
    EXPECT_EQ(std::vector<uint8_t>(first, last), (std::vector<uint8_t>{2, 6}));
    // An absent name gives an empty range, so a caller can loop over it without a special case.
    const auto [none, noneEnd] = index.versions(NapiName(5));
    EXPECT_EQ(none, noneEnd);
}

TEST(EnumItemFilters, AccessFilterKeepsItemsForAnyoneAndUpToTheUsersLevel)
{
    // The limit is inclusive: a user at 16 keeps the item of level 16 but not that of 32. Level 0
    // items stay even for a user at 0.
    const EnumItems items = {item(0, {}, 0), item(1, {}, 8), item(2, {}, 16), item(3, {}, 32), item(4, {}, 64)};
    EXPECT_EQ(KivoTest::valuesOf(Kivo::filterItemsByAccessLevel(items, 16)), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(KivoTest::valuesOf(Kivo::filterItemsByAccessLevel(items, 0)), (std::vector<uint32_t>{0}));
}

TEST(EnumItemFilters, MergeKeepsHookItemsBeforeSharedOnesAndDropsTrailingOnes)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> selectable;
        std::vector<uint32_t> shown;
    };
    // For {9, 1} the merge shows 0, then 9 just ahead of the shared 1, then 1 and 2. For {2, 0}
    // the 2 goes ahead of 0 and comes again at its own place in the full list, so a value can be
    // shown twice.
    const std::vector<Case> cases = {
        {"the same list", {0, 1, 2}, {0, 1, 2}},
        {"a subset shows every item", {1}, {0, 1, 2}},
        {"an item before a shared one keeps its place", {9, 1}, {0, 9, 1, 2}},
        {"an item after the last shared one is not shown", {0, 1, 2, 9}, {0, 1, 2}},
        {"a reordered list", {2, 0}, {2, 0, 1, 2}},
        {"nothing selectable", {}, {0, 1, 2}},
    };
    const EnumItems all = {item(0), item(1), item(2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnumItems selectable;
        for (uint32_t value : c.selectable)
            selectable.push_back(item(value));
        EXPECT_EQ(KivoTest::valuesOf(Kivo::mergeDisplayItems(all, selectable)), c.shown);
    }
}

// Where the merge would give all item for item, the shown list can be all
// itself; any other merge (a hook's own item, another order, a changed field)
// must be made.
TEST(EnumItemFilters, MergeKeepsAllOnlyWhereTheMergeGivesAllUnchanged)
{
    struct Case
    {
        const char* name;
        EnumItems selectable;
        bool keepsAll;
    };
    // This item and the next two keep value 1 and change one field each, which shows that matching
    // by value alone is not enough to keep the full list.
    EnumItem relabelled = item(1);
    relabelled.label = QStringLiteral("Another option");
    EnumItem iconed = item(1);
    iconed.icon = QStringLiteral("seat");
    EnumItem sectioned = item(1);
    sectioned.sectionName = QStringLiteral("More");
    const std::vector<Case> cases = {
        {"the same list", {item(0), item(1), item(2)}, true},
        {"a subset", {item(1)}, true},
        {"a trailing item the view drops", {item(0), item(1), item(2), item(9)}, true},
        {"nothing selectable", {}, true},
        {"an item before a shared one", {item(9), item(1)}, false},
        {"a reordered list", {item(2), item(0)}, false},
        {"another label", {item(0), relabelled}, false},
        {"another icon", {iconed}, false},
        {"another section", {sectioned}, false},
        {"other NAPIs", {item(1, {napi(7, 2)})}, false},
        {"another access level", {item(1, {}, 16)}, false},
    };
    const EnumItems all = {item(0), item(1), item(2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Kivo::mergeKeepsAll(all, c.selectable), c.keepsAll);
        // Runs the real merge on the same input, so the shortcut and the merge cannot drift apart
        // without a failure here.
        EXPECT_EQ(Kivo::identicalItems(Kivo::mergeDisplayItems(all, c.selectable), all), c.keepsAll);
    }
}

TEST(EnumItemFilters, ShownItemsCompareValueLabelAndIconOnly)
{
    // The two lists differ in NAPIs and access level only, which the comparison ignores; the icon
    // set on b below is what makes them unequal.
    EnumItems a = {item(1, {napi(1, 1)}, 16)};
    EnumItems b = {item(1, {napi(7, 2)}, 32)};
    EXPECT_TRUE(Kivo::sameShownItems(a, b));
    b.front().icon = QStringLiteral("seat");
    EXPECT_FALSE(Kivo::sameShownItems(a, b));
    EXPECT_FALSE(Kivo::sameShownItems(a, {}));
}
