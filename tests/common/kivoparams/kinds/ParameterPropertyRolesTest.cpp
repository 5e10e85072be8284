#include "KivoCommon/kivoparams/kinds/ParameterPropertyRoles.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Kivo::ParameterPropertyRole;
using Kivo::ParameterPropertyRoles;

namespace {

// The word's ends (0, 53, 63) and numbers beside it (64, negative, large)
// behave as in a std::set: each is held once, apart from every other, and
// leaving one out of a merge or an erase touches no other.
TEST(ParameterPropertyRoles, HoldsEveryRoleNumberAsASetDoes)
{
    const std::vector<int> numbers = {0, 17, 53, 63, 64, -1, 900, 15};
    ParameterPropertyRoles roles;
    std::set<int> expected;
    EXPECT_TRUE(roles.empty());
    for (int number : numbers) {
        roles.insert(ParameterPropertyRole(number));
        roles.insert(ParameterPropertyRole(number));
        expected.insert(number);
        for (int probe : {0, 1, 17, 18, 53, 62, 63, 64, 65, -1, -2, 900, 15})
            EXPECT_EQ(roles.count(ParameterPropertyRole(probe)), expected.count(probe)) << number << " " << probe;
        EXPECT_EQ(roles.size(), expected.size());
    }
    EXPECT_FALSE(roles.empty());

    for (int number : {63, 900, 0, 5}) {
        roles.erase(ParameterPropertyRole(number));
        expected.erase(number);
        EXPECT_EQ(roles.count(ParameterPropertyRole(number)), 0u) << number;
        EXPECT_EQ(roles.size(), expected.size()) << number;
    }
    for (int number : expected)
        EXPECT_EQ(roles.count(ParameterPropertyRole(number)), 1u) << number;
}

TEST(ParameterPropertyRoles, MergingAndComparingSeeEveryRole)
{
    const ParameterPropertyRoles shown{ParameterPropertyRole::DisplayValue, ParameterPropertyRole(70)};
    const ParameterPropertyRoles value{ParameterPropertyRole::ValueRevision, ParameterPropertyRole(-3),
                                       ParameterPropertyRole(70)};
    ParameterPropertyRoles merged = shown;
    merged.insert(value);
    EXPECT_EQ(merged, (ParameterPropertyRoles{ParameterPropertyRole(-3), ParameterPropertyRole::ValueRevision,
                                              ParameterPropertyRole(70), ParameterPropertyRole::DisplayValue}));
    EXPECT_EQ(merged.size(), 4u);

    // Sets that differ only beside the word, or only in it, differ.
    EXPECT_NE(shown, ParameterPropertyRoles{ParameterPropertyRole::DisplayValue});
    EXPECT_NE(shown, (ParameterPropertyRoles{ParameterPropertyRole::HelpText, ParameterPropertyRole(70)}));
    EXPECT_EQ(ParameterPropertyRoles(), ParameterPropertyRoles{});
    EXPECT_NE(ParameterPropertyRoles(), ParameterPropertyRoles{ParameterPropertyRole::Name});
}

} // namespace
