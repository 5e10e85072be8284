#include "KivoCommon/kivoparams/items/EnumItemLists.h"
#include "KivoCommon/kivoparams/items/EnumItemSteps.h"
#include "tests/common/kivoparams/ChairSetSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Kivo::EnumItem;
using Kivo::EnumItemLists;
using Kivo::EnumItems;
using Kivo::EnumItemSteps;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoComms::Blobs::NapiTableData;
using KivoTest::napi;

namespace {

// Three options offered by NAPI 5: option 1 in version 1, options 2 and 3 in
// version 2.
EnumItems options()
{
    EnumItems items;
    for (uint32_t value : {1u, 2u, 3u}) {
        EnumItem item;
        item.value = value;
        item.label = QStringLiteral("Option %1").arg(value);
        item.napis = {napi(5, value == 1 ? 1 : 2)};
        items.push_back(item);
    }
    return items;
}

std::shared_ptr<const Kivo::NapiVersionIndex> index(std::vector<NapiData> napis)
{
    NapiTableData table;
    table.vectors = {std::move(napis)};
    return std::make_shared<const Kivo::NapiVersionIndex>(table);
}

} // namespace

TEST(EnumItemLists, IdenticalItemsShareOneListAndAnyDifferentFieldMakesAnother)
{
    const auto held = EnumItemLists::shared(options());
    EXPECT_EQ(EnumItemLists::shared(options()), held);

    const struct
    {
        const char* change;
        std::function<void(EnumItem&)> apply;
    } cases[] = {
        {"value", [](EnumItem& item) { item.value = 9; }},
        {"label of the same length", [](EnumItem& item) { item.label = QStringLiteral("Option X"); }},
        {"icon", [](EnumItem& item) { item.icon = QStringLiteral("seat"); }},
        {"section", [](EnumItem& item) { item.sectionName = QStringLiteral("More"); }},
        {"access level", [](EnumItem& item) { item.accessLevel = 4; }},
        {"napi version", [](EnumItem& item) { item.napis = {napi(5, 3)}; }},
        {"exempt", [](EnumItem& item) { item.exemptFromNapiFilter = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EnumItems changed = options();
        c.apply(changed[1]);
        const auto other = EnumItemLists::shared(changed);
        EXPECT_NE(other, held);
        EXPECT_TRUE(Kivo::identicalItems(*other, changed));
        EXPECT_EQ(EnumItemLists::shared(changed), other);
    }
    EXPECT_TRUE(Kivo::identicalItems(*held, options()));
}

// Lists come and go by the thousand: a list that went is never handed out,
// whatever took its place.
TEST(EnumItemLists, AListThatWentIsNotHandedOutAgain)
{
    for (uint32_t round = 0; round < 2000; ++round) {
        EnumItems items = options();
        items[0].value = round;
        const std::weak_ptr<const EnumItems> gone = EnumItemLists::shared(items);
        ASSERT_TRUE(gone.expired());
        const auto again = EnumItemLists::shared(items);
        ASSERT_EQ(KivoTest::valuesOf(*again), (std::vector<uint32_t>{round, 2, 3}));
    }
}

// Two parameters whose providers gave the same items filter them once per
// table; another table or other own NAPIs filter again.
TEST(EnumItemLists, StepsOfDifferentParametersShareTheFilterResultOfOneTable)
{
    EnumItemSteps first;
    EnumItemSteps second;
    const auto version1 = index({napi(5, 1)});
    const auto version2 = index({napi(5, 2)});
    const auto firstOutput = first.napiFiltered(version2, {}, first.hookOutput(options()));
    EXPECT_EQ(KivoTest::valuesOf(*firstOutput), (std::vector<uint32_t>{2, 3}));

    const auto input = second.hookOutput(options());
    EXPECT_EQ(second.napiFiltered(version2, {}, input), firstOutput);
    EXPECT_EQ(KivoTest::valuesOf(*second.napiFiltered(version1, {}, input)), (std::vector<uint32_t>{1}));

    const auto both = index({napi(5, 1), napi(5, 2)});
    EXPECT_EQ(KivoTest::valuesOf(*second.napiFiltered(both, {}, input)), (std::vector<uint32_t>{1, 2, 3}));
    // The parameter itself requires version 2, which option 1 does not list.
    EXPECT_EQ(KivoTest::valuesOf(*first.napiFiltered(both, {napi(5, 2)}, input)), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(KivoTest::valuesOf(*second.napiFiltered(both, {}, input)), (std::vector<uint32_t>{1, 2, 3}));
}

// The shown list of one (all, selectable) pair is merged once for every
// parameter; another selectable list is merged on its own.
TEST(EnumItemLists, StepsOfDifferentParametersShareTheMergeOfOnePair)
{
    const auto all = EnumItemLists::shared(options());
    EnumItems extra = options();
    extra[0].value = 9; // an item before a shared one keeps its place
    extra.erase(extra.begin() + 2);
    const auto selectable = EnumItemLists::shared(extra);
    EnumItemSteps first;
    EnumItemSteps second;
    const auto shown = first.merged(all, selectable);
    EXPECT_EQ(KivoTest::valuesOf(*shown), (std::vector<uint32_t>{1, 9, 2, 3}));
    EXPECT_EQ(second.merged(all, selectable), shown);

    EnumItems some = options();
    some.erase(some.begin());
    const auto subset = EnumItemLists::shared(some);
    EXPECT_EQ(second.merged(all, subset), all);
    EXPECT_EQ(KivoTest::valuesOf(*first.merged(all, EnumItemLists::shared({}))), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(first.merged(all, selectable), shown);
}
