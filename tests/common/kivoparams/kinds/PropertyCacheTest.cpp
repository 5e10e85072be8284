#include "KivoCommon/kivoparams/kinds/PropertyCache.h"

#include <gtest/gtest.h>

#include <map>

using Kivo::ParameterPropertyRole;
using Kivo::PropertyCache;

namespace {

// Indexed roles and roles outside the index (above it, negative) behave
// alike: each keeps its own value, and a role set to an invalid variant is
// there (the property hooks tell "never published" from "published empty").
TEST(PropertyCache, EveryRoleKeepsItsOwnValueAndPresenceInOrderOfFirstPublishing)
{
    const std::vector<std::pair<int, QVariant>> cases = {
        {15, QVariant(3)},      {0, QVariant(QStringLiteral("name"))},
        {63, QVariant(true)},   {64, QVariant(7u)},
        {900, QVariant()},      {-2, QVariant(1.5)},
        {53, QVariant()},
    };
    PropertyCache cache;
    for (const auto& [role, value] : cases)
        EXPECT_EQ(cache.find(ParameterPropertyRole(role)), nullptr) << role;
    for (const auto& [role, value] : cases)
        cache[ParameterPropertyRole(role)] = value;
    // Setting again changes the value, not the order or the count.
    cache[ParameterPropertyRole(15)] = QVariant(4);
    cache[ParameterPropertyRole(900)] = QVariant(QStringLiteral("late"));

    ASSERT_EQ(cache.size(), cases.size());
    std::size_t position = 0;
    for (const auto& [role, value] : cache) {
        EXPECT_EQ(int(role), cases[position].first);
        ++position;
    }
    std::map<int, QVariant> expected(cases.begin(), cases.end());
    expected[15] = QVariant(4);
    expected[900] = QVariant(QStringLiteral("late"));
    for (const auto& [role, value] : expected) {
        const QVariant* found = cache.find(ParameterPropertyRole(role));
        ASSERT_NE(found, nullptr) << role;
        EXPECT_EQ(*found, value) << role;
        EXPECT_EQ(found->isValid(), value.isValid()) << role;
    }
    EXPECT_EQ(cache.find(ParameterPropertyRole(16)), nullptr);
    EXPECT_EQ(cache.find(ParameterPropertyRole(65)), nullptr);
}

} // namespace
