/*
 * Checks which parameters the applicability rules show, by choosing the rule for an id and display
 * kind and running it against a chair set filled by the test, together with the sample database.
 * Most tests send tables of ids through expectCases and applies, then change a stored value and
 * ask again, so the order of the steps within a test matters. The last two tests use parameters
 * that live in the set: one runs a rule directly, the other goes through finalise and reads the
 * Hidden property. Tests that change the shared access level use a fixture that clears it
 * afterwards.
 */
#include "KivoCommon/kivoparams/items/ApplicabilityRules.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantMode.h"
#include "tests/common/kivoparams/ChairSetSupport.h"

#include <gtest/gtest.h>

#include <optional>

using Kivo::ParameterPropertyRole;
using Kivo::PId;
using KivoTest::ChairParameterSet;
using KivoTest::definitionOf;
using KivoTest::napiOf;
using KivoTest::TestParameter;

namespace {

constexpr auto Q1516 = Enums::ParamDisplayType_Q15_16;

// Whether a parameter of that PId (and own value) applies in the set, by the
// rule its id and display kind choose. The parameter itself stays outside
// the set, so only what the test put there is read.
bool applies(const ChairParameterSet& set, PId id, Enums::ParamDisplayType display = Q1516,
             std::optional<uint32_t> ownValue = {})
{
    auto parameter = std::make_shared<TestParameter>(
        std::make_shared<Kivo::Store::MetaParameter>(nullptr, definitionOf(id.baseId(), id.isVirtual(), display)));
    // The prefix goes on the parameter as well as into the choice of rule, because many rules look
    // up their related parameter at the prefix of the parameter they are handed.
    parameter->setPrefix(id.prefix());
    // Set only when given. The one test that passes an own value is the one on sequence orders,
    // where 4 and 0 get different answers.
    if (ownValue)
        parameter->setValue(int(*ownValue));
    return Kivo::applicabilityRuleFor(id, display)(*parameter, set);
}

// The virtual flag is part of the identity: stored 160 and virtual 160 are different parameters
// with different rules, so a row has to pick stored or derived on purpose.
PId stored(uint32_t id, uint8_t prefix = 1)
{
    return PId(id, prefix, false);
}

PId derived(uint32_t id, uint8_t prefix = 1)
{
    return PId(id, prefix, true);
}

// One row of a table. The display kind comes last with a default, so a row names it only where it
// differs from Q1516, as the blob and enum rows do.
struct Case
{
    const char* what;
    PId id;
    bool expected;
    Enums::ParamDisplayType display = Q1516;
};

void expectCases(const ChairParameterSet& set, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // Names the row in a failure message. As EXPECT_EQ doesn't stop the test, the remaining
        // rows still run after a failed one.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applies(set, c.id, c.display), c.expected);
    }
}

// The key access level lives in a singleton and outlasts a test. TearDown also runs after a failed
// assertion, so a level set here can't change the answers of later tests.
class ApplicabilityForUser : public ::testing::Test
{
protected:
    void TearDown() override { AccessLevels::instance()->clearKeyAccessLevel(); }
};

} // namespace

// The set stays empty, so a shown row means that no rule asked for related data. Three things
// steer the choice: the virtual flag (160 and 2 are each hidden in one form only), the id, and for
// blobs the whitelist alone. The 100008 row shows that its neighbours' NAPI 11 group is not one
// unbroken range of ids.
TEST(ApplicabilityRules, ChoiceFollowsTheIdsKindAndBlobsTheirWhitelist)
{
    auto set = std::make_shared<ChairParameterSet>();
    expectCases(*set, {
                          {"stored 160 is never shown", stored(160), false, Enums::ParamDisplayType_Enum},
                          {"virtual 160 has no rule", derived(160), true, Enums::ParamDisplayType_Enum},
                          {"virtual 2 is never shown", derived(2), false, Enums::ParamDisplayType_Enum},
                          {"stored 2 has no rule", stored(2), true},
                          {"stored quadrant outputs are hidden", stored(415), false},
                          {"their icons are not", stored(414), true},
                          {"position channels are hidden", stored(1153), false},
                          {"a blob name is shown", stored(0x800037), true, Enums::ParamDisplayType_Blob},
                          {"the rules blob is shown", stored(0x800008), true, Enums::ParamDisplayType_Blob},
                          {"the rule metadata is not", stored(0x800009), false, Enums::ParamDisplayType_Blob},
                          // 202 would need 209; as a blob only the whitelist counts.
                          {"any other blob is hidden", stored(202), false, Enums::ParamDisplayType_Blob},
                          {"100008 lies between the NAPI 11 ids", derived(100008), true},
                      });
}

// The level is Dealer because of the 1000 row: at OEM level 1000 shows whatever its gate says, and
// the answer for a missing gate could not be seen.
TEST_F(ApplicabilityForUser, MissingRelatedDataGivesEachRulesAnswer)
{
    // Nothing but the parameter itself: the 1003 gate, 99 and the
    // unhidden channels default to shown; every other rule, and the rules
    // whose channel or profile the database or the set lacks, to hidden.
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_Dealer);
    auto set = std::make_shared<ChairParameterSet>();
    expectCases(*set, {
                          {"98 without 99", stored(98), true},
                          {"1000 without 1003", stored(1000), true},
                          {"input on 121 without (209, 9)", derived(100041, 121), true},
                          {"202 without 209", stored(202), false},
                          {"virtual 1 without 209", derived(1), false},
                          {"100087 without 2026", derived(100087), false},
                          {"500 without the profile 13", stored(500), false},
                          {"162 on a prefix without a control-I/O channel", stored(162, 9), false},
                          {"100036 on a prefix without a control-I/O channel", derived(100036, 9), false},
                          {"163 without 100075", stored(163), false},
                          {"100075 without an input type", derived(100075), false},
                          {"691 without 690", stored(691, 5), false},
                          {"100201 without 690", derived(100201, 5), false},
                          {"700 without 743", stored(700), false},
                          {"1121 without 690", stored(1121), false},
                          {"716 without a position channel", stored(716), false},
                          {"100020 without patterns or 401", derived(100020), false, Enums::ParamDisplayType_Enum},
                      });
}

// The rule reads 209 at the parameter's own prefix. With 4 stored at prefix 4, 204, 211 and
// virtual 1 apply while 202 and 210 don't, and 204 at prefix 5 finds no 209 and stays hidden.
TEST(ApplicabilityRules, UserInputConfigurationChoosesByValueAndHidesChannels121To124)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->put(209, false, 4, 4);
    expectCases(*set, {
                          {"204 under 4", stored(204, 4), true},
                          {"202 under 4", stored(202, 4), false},
                          {"211 under 4", stored(211, 4), true},
                          {"210 under 4", stored(210, 4), false},
                          {"virtual 1 under 4", derived(1, 4), true},
                          {"204 where 209 is missing", stored(204, 5), false},
                      });

    // (209, 9) at 5 leaves the channels to their own rules; any other value
    // hides them; other prefixes never are.
    set->put(209, false, 9, 3);
    // The hiding wins over a channel's own rule: 100036 at 121 is hidden here although the feature
    // of that channel would allow it, as the rows after the change to 5 show.
    expectCases(*set, {
                          {"121 hidden", derived(100041, 121), false},
                          {"124 hidden", derived(100106, 124), false},
                          {"121 input type hidden", derived(100036, 121), false},
                          {"120 not hidden", derived(100041, 120), true},
                          {"125 not hidden", derived(100041, 125), true},
                      });
    set->findParameter(stored(209, 9))->setValue(5);
    // Lifting the hiding doesn't show everything. 100036 goes back to its feature rule, which
    // passes on 121 and fails on 122.
    expectCases(*set, {
                          {"121 shown", derived(100041, 121), true},
                          // Prefix 121 carries feature 0x4; 122 none.
                          {"121 input type by features", derived(100036, 121), true},
                          {"122 input type by features", derived(100036, 122), false},
                      });
}

// Two values at the same prefix decide: the switch 100075 and the input type 100036. With the
// switch at 1, type 7 shows 100037 and 100074 but not 163, type 5 shows 163, and type 10 shows 167
// and 168 while it hides 100075 itself.
TEST(ApplicabilityRules, InputOptionsFollowTheSwitchAndTheInputType)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->put(100075, true, 3, 1);
    set->put(100036, true, 3, 7);
    expectCases(*set, {
                          {"163 with input type 7", stored(163, 3), false},
                          {"100037 at the same prefix", derived(100037, 3), true},
                          {"100074 at the same prefix", derived(100074, 3), true},
                          {"100075 with type 7", derived(100075, 3), true},
                          {"167 needs type 10", stored(167, 3), false},
                      });
    set->findParameter(derived(100036, 3))->setValue(5);
    EXPECT_TRUE(applies(*set, stored(163, 3)));
    set->findParameter(derived(100036, 3))->setValue(10);
    expectCases(*set, {
                          {"100075 with type 10", derived(100075, 3), false},
                          {"167 with type 10", stored(167, 3), true},
                          {"168 with type 10", stored(168, 3), true},
                          {"181 needs type 11", stored(181, 3), false},
                      });
    // Only the switch changes here; the input type is still 10 from the step before.
    set->findParameter(derived(100075, 3))->setValue(0);
    EXPECT_FALSE(applies(*set, derived(100038, 3)));
    // Without an input type 163 needs only the switch.
    set->put(100075, true, 4, 1);
    EXPECT_TRUE(applies(*set, stored(163, 4)));
}

TEST(ApplicabilityRules, ChannelFeatureBitsComeFromTheDatabase)
{
    // Sample control-I/O features: prefix 1 0x2, 2 0x4, 3 0x8, 4 0x20, 5 0x2|0x8, 6 none.
    auto set = std::make_shared<ChairParameterSet>();
    // Nothing is put into the set, so the sample's feature bits alone decide. 162 follows 0x8:
    // prefix 5 has 0x2|0x8 and passes, prefix 1 has only 0x2 and fails. The input type passes with
    // 0x2 or with 0x4, and fails on 3 (0x8) and on 4 (0x20).
    expectCases(*set, {
                          {"162 on 3", stored(162, 3), true},
                          {"162 on 5", stored(162, 5), true},
                          {"162 on 1", stored(162, 1), false},
                          {"input type on 1", derived(100036, 1), true},
                          {"input type on 2", derived(100036, 2), true},
                          {"input type on 3", derived(100036, 3), false},
                          {"input type on 4", derived(100036, 4), false},
                      });
}

TEST(ApplicabilityRules, PositionControlTypeChoosesItsGroup)
{
    // Prefix 5 is a plain position channel; 1 and 2 are seating-module
    // channels (reason 7 on variant 62) of the sample.
    auto set = std::make_shared<ChairParameterSet>();
    // Prefixes 5 and 1 hold the same type 2, so the different answers for 690 and 695 come from
    // the kind of channel and not from the value.
    set->put(690, false, 5, 2);
    set->put(690, false, 1, 2);
    expectCases(*set, {
                          {"690 itself", stored(690, 5), true},
                          {"695", stored(695, 5), true},
                          {"698", stored(698, 5), true},
                          {"691", stored(691, 5), false},
                          {"762", stored(762, 5), false},
                          {"virtual 100200", derived(100200, 5), false},
                          {"690 on a seating-module channel", stored(690, 1), false},
                          {"695 on a seating-module channel", stored(695, 1), false},
                      });
    // Type 3 swaps the groups: 691, 762 and virtual 100200 appear and 695 goes, the reverse of the
    // rows under type 2.
    set->findParameter(stored(690, 5))->setValue(3);
    expectCases(*set, {
                          {"691 under 3", stored(691, 5), true},
                          {"762 under 3", stored(762, 5), true},
                          {"100200 under 3", derived(100200, 5), true},
                          {"695 under 3", stored(695, 5), false},
                      });
    // With 7, 691 is hidden again but 690 still shows. Its own rule looks at the channel and not
    // at its value, so an unusual type doesn't hide the parameter that could correct it.
    set->findParameter(stored(690, 5))->setValue(7);
    EXPECT_FALSE(applies(*set, stored(691, 5)));
    EXPECT_TRUE(applies(*set, stored(690, 5)));
}

// Both 690 and 100200 have to agree. Type 1 goes with 100201 and 100203, type 3 with 100202 and
// 100204; choice 3 shows both targets of the pair, choice 1 only the first.
TEST(ApplicabilityRules, PositionTargetsFollowTypeAndChoice)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->put(690, false, 5, 1);
    set->put(100200, true, 5, 3);
    expectCases(*set, {
                          {"100201 under 1 and both", derived(100201, 5), true},
                          {"100203 under 1 and both", derived(100203, 5), true},
                          {"100202 under 1", derived(100202, 5), false},
                          {"100204 under 1", derived(100204, 5), false},
                      });
    set->findParameter(stored(690, 5))->setValue(3);
    set->findParameter(derived(100200, 5))->setValue(1);
    expectCases(*set, {
                          {"100202 under 3 and first", derived(100202, 5), true},
                          {"100204 under 3 and first", derived(100204, 5), false},
                          {"100201 under 3", derived(100201, 5), false},
                      });
    // One condition fails at a time: first choice 4 under type 3, then type 2 with the choice back
    // at 3.
    set->findParameter(derived(100200, 5))->setValue(4);
    EXPECT_FALSE(applies(*set, derived(100202, 5)));
    set->findParameter(stored(690, 5))->setValue(2);
    set->findParameter(derived(100200, 5))->setValue(3);
    EXPECT_FALSE(applies(*set, derived(100201, 5)));
}

// For the stored ids the channel is an offset: 1117 - 1110 = 7, 1127 - 1120 = 7, 1137 - 1130 = 7
// and 1140 - 1130 = 10. The virtual ids don't share one offset, as the neighbours 100140 and
// 100141 read channels 10 and 15, so a new row needs the actual channel of its id.
TEST(ApplicabilityRules, PositionIdsReadTheChannelTheirIdNames)
{
    // The parameters sit at prefix 1; their channel is in their id.
    auto set = std::make_shared<ChairParameterSet>();
    // Channels 7 and 15 get type 1 and channel 10 gets type 2. Channels 3 and 8 stay empty on
    // purpose, for the rows that expect a missing 690.
    set->put(690, false, 7, 1);
    set->put(690, false, 15, 1);
    set->put(690, false, 10, 2);
    expectCases(*set, {
                          {"1117 reads channel 7", stored(1117), true},
                          {"1118 reads the empty channel 8", stored(1118), false},
                          {"1127 wants type 1 on 7", stored(1127), true},
                          {"1137 wants type 2 on 7", stored(1137), false},
                          {"1140 wants type 2 on 10", stored(1140), true},
                          {"100141 reads channel 15", derived(100141), true},
                          {"100161 wants type 3 on 15", derived(100161), false},
                          {"100140 reads channel 10", derived(100140), false},
                          {"100180 wants type 2 on 10", derived(100180), true},
                          {"100120 is used on 10", derived(100120), true},
                          {"100137 wants type 1 on 7", derived(100137), true},
                          {"100133 reads the empty channel 3", derived(100133), false},
                      });
    // A sequence order in use applies whatever its channel holds.
    EXPECT_TRUE(applies(*set, stored(1118), Q1516, 4));
    // An own value of 0 doesn't count as in use, so the channel decides again, and channel 8 has
    // no 690.
    EXPECT_FALSE(applies(*set, stored(1118), Q1516, 0));
}

// 1110 is present at prefixes 1 and 16, which makes those two channels the ones in use. The
// parameters asked about all sit at prefix 4, so their channel comes from the id: 716 - 715 = 1 in
// the first range and 749 - 733 = 16 in the second.
TEST(ApplicabilityRules, PositionChannelsAreThoseTheChairUses)
{
    auto set = std::make_shared<ChairParameterSet>();
    auto record = set->record(1110, false);
    set->storeNapi(15, 1, {record});
    set->put(1110, false, 1);
    set->put(1110, false, 16);
    expectCases(*set, {
                          {"716 is channel 1", stored(716, 4), true},
                          {"717 is channel 2", stored(717, 4), false},
                          {"749 is channel 16", stored(749, 4), true},
                          {"748 is channel 15", stored(748, 4), false},
                      });
}

// 743 at the parameter's own prefix picks one group: 2 shows 700 and 742, 1 shows 100084. Prefix 4
// has no 743, and there both groups are hidden instead of one serving as the default.
TEST(ApplicabilityRules, SeatingInputTypeSplitsItsTwoGroups)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->put(743, false, 2, 2);
    set->put(743, false, 3, 1);
    expectCases(*set, {
                          {"700 with 2", stored(700, 2), true},
                          {"742 with 2", stored(742, 2), true},
                          {"100084 with 2", derived(100084, 2), false},
                          {"100084 with 1", derived(100084, 3), true},
                          {"700 with 1", stored(700, 3), false},
                          {"neither without 743", stored(700, 4), false},
                          {"neither without 743", derived(100084, 4), false},
                      });
}

// Prefix 1 holds the gate 1003 at 0, which hides its ids at Dealer level, and prefix 2 holds it at
// 2, which shows them. At OEM level the four ids show at prefix 1 in spite of the 0.
TEST_F(ApplicabilityForUser, AboveDealerTheGatedIdsAlwaysShow)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->put(1003, false, 1, 0);
    set->put(1003, false, 2, 2);
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_OEM);
    for (uint32_t id : {1000u, 1001u, 1002u, 1004u}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(applies(*set, stored(id, 1)));
    }
    // Only the level changes here, not the set, so the new answer for 1000 comes from the level
    // alone.
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_Dealer);
    EXPECT_FALSE(applies(*set, stored(1000, 1)));
    EXPECT_TRUE(applies(*set, stored(1004, 2)));
    EXPECT_TRUE(applies(*set, stored(1002, 3))); // no gate at 3
    // 1003 itself, and 1005, have no rule.
    EXPECT_TRUE(applies(*set, stored(1005, 1)));
}

// NAPI 1 at version 3 is there to mislead: the version has to belong to NAPI 11, which is only at
// 2 in the first chair, so the ids are hidden at both prefixes.
TEST(ApplicabilityRules, SeatingModuleIdsNeedNapi11FromVersion3)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->chair({{napiOf(1, 3), napiOf(11, 2)}});
    for (uint32_t id : {100000u, 100007u, 100010u, 100078u, 100079u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(applies(*set, derived(id, 1)));
        EXPECT_FALSE(applies(*set, derived(id, 254)));
    }
    // With NAPI 11 at version 3 the prefix still decides: 100000 and 100010 apply on 254, 100002
    // applies on 1 but not on 254, and neither 100078 nor 100010 applies on 255.
    set->chair({{napiOf(1, 3)}, {napiOf(11, 3)}});
    expectCases(*set, {
                          {"100000 on 254", derived(100000, 254), true},
                          {"100002 on 1", derived(100002, 1), true},
                          {"100002 on 254", derived(100002, 254), false},
                          {"100078 on 255", derived(100078, 255), false},
                          {"100010 on 254", derived(100010, 254), true},
                          {"100010 on 255", derived(100010, 255), false},
                      });
}

// Most of the parameters asked about sit at prefix 3 while their switches sit at prefix 1, so a
// lookup at the parameter's own prefix would find nothing. For 98 that would even give the wrong
// answer, since a missing 99 means shown and a cleared one hidden.
TEST(ApplicabilityRules, SwitchesAtPrefix1GateTheirIds)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->put(99, false, 1, 0);
    set->put(2026, false, 1, 1);
    set->put(13, false, 1, 20);
    expectCases(*set, {
                          {"98 with 99 cleared", stored(98, 3), false},
                          {"100091 with 2026 set", derived(100091, 3), true},
                          {"508 with profile 20", stored(508, 3), true},
                      });
    set->findParameter(stored(13, 1))->setValue(19);
    EXPECT_FALSE(applies(*set, stored(500)));
}

TEST(ApplicabilityRules, QuadrantModeWithoutPatternsReadsTheStoredOutput)
{
    // The mode is an object of its real class and is kept in the set, because applies() can only
    // hand a rule a TestParameter.
    auto set = std::make_shared<ChairParameterSet>();
    auto mode = set->put<Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantMode>(
        100024, true, 7, std::nullopt, definitionOf(100024, true, Enums::ParamDisplayType_Enum));
    // Fetched once and run three times, so the changing answers show that the rule reads 405 on
    // each call.
    const Kivo::Parameter::ApplicabilityHook rule =
        Kivo::applicabilityRuleFor(derived(100024, 7), Enums::ParamDisplayType_Enum);
    EXPECT_FALSE(rule(*mode, *set)); // 405 is missing
    auto output = set->put(405, false, 7, 25600); // seating motion 1 takes a mode
    EXPECT_TRUE(rule(*mode, *set));
    output->setValue(65536); // lighting has no modes
    EXPECT_FALSE(rule(*mode, *set));
}

// Hidden is the opposite of the rule's answer: with 209 at 4, 204 applies and publishes false, 202
// doesn't and publishes true. Stored 160 is hidden whatever the set holds.
TEST(ApplicabilityRules, FinaliseInstallsTheRuleAndPublishesHidden)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->put(209, false, 8, 4);
    auto shown = set->put(204, false, 8, 0);
    auto hidden = set->put(202, false, 8, 0);
    auto portMode = set->put(160, false, 8, 1);
    for (const auto& parameter : {shown, hidden, portMode})
        parameter->finalise();
    EXPECT_EQ(shown->property(ParameterPropertyRole::Hidden), QVariant(false));
    EXPECT_EQ(hidden->property(ParameterPropertyRole::Hidden), QVariant(true));
    EXPECT_EQ(portMode->property(ParameterPropertyRole::Hidden), QVariant(true));

    set->findParameter(stored(209, 8))->setValue(0);
    // Evaluates the visibility again after 209 has changed to 0, a value under which 202 applies,
    // so Hidden turns from true to false.
    hidden->updateVisibility();
    EXPECT_EQ(hidden->property(ParameterPropertyRole::Hidden), QVariant(false));
}
