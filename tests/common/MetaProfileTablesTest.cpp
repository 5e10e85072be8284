/*
 * Checks the two lookup tables that link page context names and profile ids, one keyed by name and
 * one by id. The first test pins both to the same fifteen pairs, read in either direction; the
 * second shows that a name is found only when case and blanks match exactly.
 */
#include "KivoCommon/MetaProfileTables.h"

#include <gtest/gtest.h>

TEST(MetaProfileTables, HoldTheFifteenPageContexts)
{
    const std::vector<std::pair<QString, int>> contexts = {
        {"", 0},
        {"Home", 461901},
        {"Profiles", 857440},
        {"Drive Function", 455241},
        {"Seating Function", 412550},
        {"Mouse Mover Function", 946445},
        {"Switch Control Function", 993777},
        {"Utility Function", 971423},
        {"Power Module", 623861},
        {"Actuator", 675441},
        {"Motions", 406323},
        {"Positions", 1429226},
        {"Angle Sources", 1429687},
        {"Trigger Angles", 1138375},
        {"HVR Level Parameters", 455251},
    };
    const auto& byName = metaProfileIdsByName();
    const auto& byId = metaProfileNamesById();
    ASSERT_EQ(byName.size(), contexts.size());
    ASSERT_EQ(byId.size(), contexts.size());
    // Both sizes already match the list, so finding each of its distinct pairs leaves no room for
    // an extra entry. count() is asserted before at(), which would throw on a missing key.
    for (const auto& [name, id] : contexts) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(byName.count(name), 1u);
        EXPECT_EQ(int(byName.at(name)), id);
        ASSERT_EQ(byId.count(id), 1u);
        EXPECT_EQ(byId.at(id), name);
    }
}

TEST(MetaProfileTables, LookupIsExactAndCaseSensitive)
{
    const auto& byName = metaProfileIdsByName();
    EXPECT_EQ(byName.count("home"), 0u);
    EXPECT_EQ(byName.count("Home "), 0u);
    EXPECT_EQ(byName.count("Drive function"), 0u);
    EXPECT_EQ(metaProfileNamesById().count(1), 0u); // a custom page has no context name
}
