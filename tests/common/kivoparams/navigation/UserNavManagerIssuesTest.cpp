/*
 * Checks the bit masks with which the navigation manager answers whether profiles and functions
 * may be added, deleted, duplicated or moved. Each test builds a set from literal profiles and a
 * navigation mode, takes the manager out of that set and compares the whole mask, so an extra bit
 * fails just as a missing one does. The calls ask and do not edit, which is why one set can serve
 * a run of questions. An expected 0 means that nothing stands in the way.
 */
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <gtest/gtest.h>

#include <vector>

using KivoTest::functionOf;
using KivoTest::Navigation;
using Profile = Kivo::UserProfileTable::Profile;
using Function = Kivo::UserProfileTable::Function;

// On the sample the primary-input parameters (metaprofile 868257) follow the
// function prefixes: a set with a function at prefix 3 has a Fyx6xx remote.

namespace {

constexpr uint32_t notSupported = Enums::NavOperationIssues_NOT_SUPPORTED;

// Both numbers are uint8_t, so swapping the function id and the prefix still compiles; the id
// comes first here and in seating().
Function drive(uint8_t id, uint8_t prefix)
{
    return functionOf(id, Enums::Purpose_Drive, prefix);
}

Function seating(uint8_t id, uint8_t prefix)
{
    return functionOf(id, Enums::Purpose_Actuators, prefix);
}

// The reference comes out of nav.set, so nav has to outlive its use.
Kivo::UserNavManager& managerOf(const KivoTest::NavigationSet& nav)
{
    return nav.set->userNavManager();
}

} // namespace

TEST(UserNavManagerIssues, ProfileDeletes)
{
    const struct
    {
        const char* name;
        Navigation navigation;
        std::vector<Profile> profiles;
        uint8_t id;
        // The non-zero masks here carry 0x1 beside the bits that tell the reason. Profile 255 with
        // functions gives 0x211 = 0x200 + 0x10 + 0x1 and an ordinary one gives 0x11, so 0x200 goes
        // with id 255. Both Fyx6xx cases delete an empty profile while the function at prefix 3
        // sits in the other one, so 0x40000 depends on the set and not on the profile deleted.
        uint32_t issues;
    } cases[] = {
        {"the only profile", Navigation::Flexible, {{1, 0, {}}}, 1, 0x401},
        {"the attendant with functions", Navigation::Flexible, {{1, 0, {drive(1, 1)}}, {255, 0, {drive(2, 2)}}}, 255,
         0x211},
        {"an ordinary profile with functions", Navigation::Flexible, {{1, 0, {drive(1, 1)}}, {2, 0, {drive(2, 2)}}}, 2,
         0x11},
        {"an empty ordinary profile", Navigation::Flexible, {{1, 0, {drive(1, 1)}}, {2, 0, {}}}, 2, 0},
        {"a profile that is not there", Navigation::Flexible, {{1, 0, {drive(1, 1)}}}, 9, 3},
        {"constrained", Navigation::Constrained, {{1, 0, {drive(1, 1)}}, {2, 0, {}}}, 2, 0x4001},
        {"fixed", Navigation::Fixed, {{1, 0, {drive(1, 1)}}, {2, 0, {}}}, 2, 0x4001},
        {"the second profile beside a Fyx6xx", Navigation::Flexible, {{1, 0, {drive(1, 1), drive(2, 3)}}, {2, 0, {}}},
         2, 0x40001},
        {"the first profile beside a Fyx6xx", Navigation::Flexible, {{1, 0, {}}, {2, 0, {drive(2, 3)}}}, 1, 0x40001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KivoTest::NavigationSet nav(c.profiles, c.navigation);
        EXPECT_EQ(managerOf(nav).issuesDeleteProfile(c.id), c.issues);
    }
}

TEST(UserNavManagerIssues, FunctionAddsAndDeletesOnAConstrainedSystem)
{
    // Function 3 sits at prefix 3, so this set has a Fyx6xx too, yet the masks written as numbers
    // below do not carry 0x40000.
    const KivoTest::NavigationSet nav({{1, 0, {drive(1, 1), drive(2, 2), drive(3, 3)}}, {2, 0, {seating(4, 1)}}},
                                      Navigation::Constrained);
    const Kivo::UserNavManager& manager = managerOf(nav);
    // The second number tells how to read the first: with 0 it is a profile id and means the start
    // of that profile, with 1 it is a function id and means the place right after it.
    const Kivo::UserProfileTable::FunctionPosition firstProfile{1, 0};
    const Kivo::UserProfileTable::FunctionPosition secondProfile{2, 0};
    EXPECT_EQ(manager.issuesAddFunction(5, firstProfile, Enums::Purpose_Drive), 0x10001u); // a 4th drive function
    EXPECT_EQ(manager.issuesAddFunction(5, firstProfile, Enums::Purpose_Utility), 0x4001u);
    EXPECT_EQ(manager.issuesAddFunction(5, {3, 1}, Enums::Purpose_Utility), 0x4001u); // after a function of profile 1
    EXPECT_EQ(manager.issuesAddFunction(5, secondProfile, Enums::Purpose_Actuators), 0u);
    EXPECT_EQ(manager.issuesAddFunction(5, secondProfile, Enums::Purpose_Drive), 0x4001u);
    // Profile 7 does not exist: 9 is 0x8 for the unknown position plus 0x1.
    EXPECT_EQ(manager.issuesAddFunction(5, {7, 0}, Enums::Purpose_Drive), 9u);
    // A purpose the table cannot describe would make a function without
    // parameters: blocked, whatever else holds.
    for (int32_t purpose : {5, 7, 255, -1}) {
        SCOPED_TRACE(purpose);
        EXPECT_EQ(manager.issuesAddFunction(5, secondProfile, Kivo::Purpose(purpose)), notSupported);
    }

    EXPECT_EQ(manager.issuesDeleteFunction(1), 0u); // two drive functions stay
    EXPECT_EQ(manager.issuesDeleteFunction(4), 0x20001u);
    EXPECT_EQ(manager.issuesDeleteFunction(9), 3u);
    // The copy would be a fourth drive function in profile 1, so a duplicate meets the same limit
    // as the add above.
    EXPECT_EQ(manager.issuesDuplicateFunction(1, 5), 0x10001u);
    EXPECT_EQ(manager.issuesDuplicateFunction(4, 5), 0u);
    EXPECT_EQ(manager.issuesDuplicateFunction(4, 1), 5u); // the new id is taken
}

TEST(UserNavManagerIssues, TwoDriveFunctionsInTheFirstProfileMayTakeAThird)
{
    const KivoTest::NavigationSet nav({{1, 0, {drive(1, 1), drive(2, 2)}}, {2, 0, {seating(3, 1)}}},
                                      Navigation::Constrained);
    const Kivo::UserNavManager& manager = managerOf(nav);
    EXPECT_EQ(manager.issuesAddFunction(4, {1, 0}, Enums::Purpose_Drive), 0u);
    EXPECT_EQ(manager.issuesAddFunction(4, {2, 1}, Enums::Purpose_Drive), 0u); // after the second
    EXPECT_EQ(manager.issuesDuplicateFunction(1, 4), 0u);
}

TEST(UserNavManagerIssues, TheLastDriveFunctionOfTheFirstProfile)
{
    const std::vector<Profile> profiles{{1, 0, {drive(1, 1)}}, {2, 0, {seating(2, 1)}}};
    // The temporary set lives until the end of the full expression, long enough for the query made
    // through the reference.
    EXPECT_EQ(managerOf(KivoTest::NavigationSet(profiles, Navigation::Constrained)).issuesDeleteFunction(1), 0x8001u);
    EXPECT_EQ(managerOf(KivoTest::NavigationSet(profiles, Navigation::Flexible)).issuesDeleteFunction(1), 0u);
}

TEST(UserNavManagerIssues, SeatingPrefixesAndTheFunctionCountRunOut)
{
    std::vector<Function> seatings;
    for (uint8_t prefix = 1; prefix <= 20; ++prefix)
        seatings.push_back(seating(prefix, prefix));
    {
        const KivoTest::NavigationSet nav({{1, 0, {drive(21, 1)}}, {2, 0, seatings}}, Navigation::Constrained);
        // Seating functions hold prefixes 1 to 20, which leaves none for another: 0x1000. Adding a
        // drive function to profile 1 still passes below, so the limit is counted per purpose.
        EXPECT_EQ(managerOf(nav).issuesAddFunction(30, {2, 0}, Enums::Purpose_Actuators), 0x1001u);
        EXPECT_EQ(managerOf(nav).issuesDuplicateFunction(1, 30), 0x1001u);
        EXPECT_EQ(managerOf(nav).issuesAddFunction(30, {1, 0}, Enums::Purpose_Drive), 0u);
    }
    // Forty functions: 1 + 20 + 19.
    std::vector<Function> drives;
    // Prefixes start at 2 because function 21 already holds drive prefix 1; the ids run from 22 to
    // 40.
    for (uint8_t prefix = 2; prefix <= 20; ++prefix)
        drives.push_back(drive(uint8_t(20 + prefix), prefix));
    const KivoTest::NavigationSet full({{1, 0, {drive(21, 1)}}, {2, 0, seatings}, {3, 0, drives}},
                                       Navigation::Constrained);
    ASSERT_EQ(full.table().functionCount(), 40);
    // Two reasons at once: 0x1000 for the seating prefixes and 0x2000 for the function count, plus
    // 0x1.
    EXPECT_EQ(managerOf(full).issuesAddFunction(50, {2, 0}, Enums::Purpose_Actuators), 0x3001u);
    EXPECT_EQ(managerOf(full).issuesAddFunction(50, {3, 0}, Enums::Purpose_Drive), 0x2001u);
    EXPECT_EQ(managerOf(full).issuesDuplicateFunction(22, 50), 0x2001u);
    EXPECT_EQ(managerOf(full).issuesDuplicationFromTemplate(50, {3, 0}), 0x2001u);
}

TEST(UserNavManagerIssues, MovesOutsideFlexibleNavigationStayInTheirProfile)
{
    const KivoTest::NavigationSet nav({{1, 0, {drive(1, 1), drive(2, 2)}}, {2, 0, {seating(3, 1)}}}, Navigation::Fixed);
    // Position {2, 1} is behind function 2, in the same profile; {2, 0} is the start of profile 2,
    // so the same id leads to another profile.
    EXPECT_EQ(managerOf(nav).issuesMoveFunction(1, {2, 1}), 0u);
    EXPECT_EQ(managerOf(nav).issuesMoveFunction(1, {2, 0}), notSupported);
    EXPECT_EQ(managerOf(nav).issuesMoveFunction(1, {3, 1}), notSupported);
    // Function 9 and the function named by the position are both unknown, and both are reported:
    // 0x2 + 0x8 + 0x1.
    EXPECT_EQ(managerOf(nav).issuesMoveFunction(9, {8, 1}), 0xBu);
}
