/*
 * Pins down the table that maps role numbers to the property names QML uses. The tests check its
 * size and chosen entries, then the numbers that must stay unassigned, then the form of the names.
 */
#include "KivoCommon/ParameterTreeRoles.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(ParameterTreeRoles, NamesTheSelectionAndEachNamedProperty)
{
    const auto& roles = parameterTreeRoleNames();
    // The size catches an added or lost role that the spot checks miss. It fits the range 257 to
    // 311, which is 55 numbers, less the five gaps tested below.
    EXPECT_EQ(roles.size(), 50);
    const std::pair<int, const char*> spots[] = {
        {257, "iscurrentlyselected"},
        {258, "name"},
        {267, "accesslevel"},
        {269, "units"},
        {274, "writtendisplayvalue"},
        {276, "dirty"},
        {292, "iconsource"},
        {293, "hasheadericon"},
        {296, "ruleterms"},
        {307, "newruletermoutputlist3currentindex"},
        {308, "rulecellisrestricted"},
        {310, "searchresult"},
        {311, "advancedparameterid"},
    };
    for (const auto& [role, name] : spots) {
        SCOPED_TRACE(role);
        EXPECT_EQ(roles.value(role), QByteArray(name));
    }
}

TEST(ParameterTreeRoles, PropertiesWithoutARoleAreAbsent)
{
    const auto& roles = parameterTreeRoleNames();
    // 256 and 312 lie just outside the range; the others are gaps within it, so later roles must
    // not move down to fill them.
    for (const int role : {256, 268, 275, 294, 295, 309, 312})
        EXPECT_FALSE(roles.contains(role)) << role;
}

// QML finds a role by its name, so names must be unique and in lower case.
TEST(ParameterTreeRoles, NamesAreUniqueAndLowerCase)
{
    const auto& roles = parameterTreeRoleNames();
    QSet<QByteArray> names;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        EXPECT_EQ(it.value(), it.value().toLower()) << it.key();
        EXPECT_FALSE(it.value().isEmpty()) << it.key();
        names.insert(it.value());
    }
    // The set drops duplicates, so it is smaller than the table if two roles share a name.
    EXPECT_EQ(names.size(), roles.size());
}
