/*
 * Checks the conversion of a shared item list to a QVariant: repeated requests for one list share
 * a payload, and a variant stays whole after its list is gone. Lists are told apart by identity,
 * not by content.
 */
#include "KivoCommon/kivoparams/items/EnumItemsVariants.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Kivo::EnumItem;
using Kivo::EnumItems;
using Kivo::EnumItemsVariants;

namespace {

// Makes a new allocation on each call, so two calls with equal values still give two distinct
// lists.
std::shared_ptr<const EnumItems> list(std::vector<uint32_t> values)
{
    EnumItems items;
    for (uint32_t value : values) {
        EnumItem item;
        item.value = value;
        item.label = QStringLiteral("Option %1").arg(value);
        items.push_back(item);
    }
    return std::make_shared<const EnumItems>(std::move(items));
}

std::vector<uint32_t> values(const QVariant& variant)
{
    std::vector<uint32_t> out;
    for (const EnumItem& item : variant.value<EnumItems>())
        out.push_back(item.value);
    return out;
}

TEST(EnumItemsVariants, OneListGivesOneSharedVariantOfItsItems)
{
    EnumItem::registerMetaTypes();
    const auto items = list({1, 2, 3});
    const QVariant first = EnumItemsVariants::of(items);
    const QVariant second = EnumItemsVariants::of(items);
    EXPECT_EQ(first.userType(), qMetaTypeId<EnumItems>());
    // Compares addresses of the payload, not contents: equal copies would fail here.
    EXPECT_EQ(first.constData(), second.constData());
    EXPECT_EQ(values(first), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_NE(EnumItemsVariants::of(list({1, 2, 3})).constData(), first.constData());
    // A null list gives an invalid variant rather than one holding an empty list.
    EXPECT_FALSE(EnumItemsVariants::of(nullptr).isValid());
}

// Lists come and go by the thousand: a new list at a freed list's address
// must never be given the old list's items.
TEST(EnumItemsVariants, ANewListWhereAFreedOneLivedGetsItsOwnItems)
{
    EnumItem::registerMetaTypes();
    for (uint32_t round = 0; round < 2000; ++round) {
        auto items = list({round, round + 1});
        const QVariant variant = EnumItemsVariants::of(items);
        // Gives up the test's own reference so that the next list may land at the same address.
        // Its different length and values would expose a stale answer.
        items.reset();
        const auto next = list({round + 7});
        ASSERT_EQ(values(EnumItemsVariants::of(next)), (std::vector<uint32_t>{round + 7}));
        // The variant outlives its list whole.
        ASSERT_EQ(values(variant), (std::vector<uint32_t>{round, round + 1}));
    }
}

} // namespace
