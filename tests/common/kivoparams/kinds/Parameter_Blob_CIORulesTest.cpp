/*
 * Drives the control-I/O rules blob with hand-built rule models and checks the issues, validity
 * and status it derives from them. Setting a blob evaluates it against the parameters of its set,
 * so the outcome depends on the channels present, their port modes and the ids the rules use. The
 * later tests follow that dependency both ways: a changed port mode or missing channel parameter
 * alters the issues, and changed rules alter the access level of navigation flags.
 */
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_CIORules.h"
#include "KivoCommon/kivoparams/kinds/Parameter_UserNavigationFlag.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/Validation.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Kivo::Parameter_Blob_CIORules;
using Kivo::PId;
using Kivo::Validity;
using KivoSql::Rule;
using KivoSql::RulesModel;
using KivoTest::functionOf;
using namespace RulesFixtures;
using Issues = std::vector<int32_t>;

namespace {

// n rules of one input each, every rule on an output of its own: links
// 0xF800.. (valid ids) over the control-I/O inputs of prefix 1.
RulesModel manyRules(int n)
{
    // With 201 rules the outputs run from 0xF800 to 0xF8C8 and the inputs from 0xF900 to 0xF9C8,
    // so no rule feeds another. Beyond 256 rules the two ranges would meet at 0xF900.
    RulesModel rules;
    for (int i = 0; i < n; ++i)
        rules.rules.push_back(andRule(uint16_t(0xF800 + i), {plain(uint16_t(0xF800 + 0x100 + i))}));
    return rules;
}

QStringList missingParameterWarnings(const LogCapture& log)
{
    // Other warnings are left out, so they cannot disturb the comparison of the texts.
    return log.messages(QtWarningMsg).filter(QStringLiteral("is missing a parameter"));
}

// A chair whose function 1 (drive) sits in profile 1, with the sample's
// control-I/O channels; its rules blob is the kind under test.
class CioRules : public ::testing::Test
{
protected:
    CioRules()
    {
        // The cast gives null if the parameter is absent or of another kind.
        rules = std::dynamic_pointer_cast<Parameter_Blob_CIORules>(set->findParameter(PId(0x800008, 1, false)));
    }
    Issues issuesOf(const QByteArray& blob) const
    {
        // Storing the blob comes first: issues() then reports on the blob just set.
        rules->setBlobValue(blob);
        return rules->issues();
    }

    // Must stay declared before set, which is initialised from it; members are built in the order
    // of their declaration, and both are ready when the constructor body looks up the rules.
    KivoTest::NavigationSet nav{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1)}}}};
    std::shared_ptr<Kivo::ParameterSet> set = nav.set;
    std::shared_ptr<Parameter_Blob_CIORules> rules;
};

} // namespace

TEST_F(CioRules, IssuesComeInTheirOrderEachOnce)
{
    ASSERT_TRUE(rules);
    // The lists are compared element by element, so their order counts and is not numeric: the
    // shared link gives 6 before 5. There two rules write 0xF801 and a third reads it. An invalid
    // id gives a single 0, whether the input is wrong as well or the output alone.
    const struct
    {
        const char* name;
        QByteArray blob;
        Issues expected;
    } cases[] = {
        {"no rules", blobOf(model({})), {}},
        {"a rule the chair can run", blobOf(model({andRule(4096, {plain(1024)})})), {}},
        // Malformed: nothing else is examined.
        {"malformed", QByteArray::fromHex("0100010023"), {11}},
        // Both ids unknown: the output ids are not checked.
        {"invalid input and output", blobOf(model({andRule(9998, {plain(9999)})})), {0}},
        {"invalid output only", blobOf(model({andRule(9998, {plain(1024)})})), {0}},
        {"shared link", blobOf(model({andRule(0xF801, {plain(1024)}), andRule(0xF801, {plain(1025)}),
                                      orRule(35, {plain(0xF801)})})), {6, 5}},
        {"guarded event input", blobOf(model({andRule(35, {plain(1024), guarded(1028)})})), {7}},
        // Links that lead nowhere: no supported tree either.
        {"over the three limits", blobOf(manyRules(201)), {1, 2, 3, 5}},
        {"function 7 is not in the table", blobOf(model({andRule(35, {plain(263)})})), {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(issuesOf(c.blob), c.expected);
        // Asks about a blob passed in with its set; a single issue is enough to turn Valid into
        // None.
        EXPECT_EQ(rules->blobValidity(set.get(), c.blob), c.expected.empty() ? Validity::Valid : Validity::None);
    }
    // Without a set even a blob of no rules is an orphan, as there is nothing to check it against.
    EXPECT_EQ(rules->blobValidity(nullptr, blobOf(model({}))), Validity::Orphan);
}

TEST_F(CioRules, AChannelMissingAParameterGivesOneIssueNamedByTheInput)
{
    // Input 1024 lies on control-I/O channel 1, output 4112 on channel 2; the
    // NAPI of both requires 163, which the set has at prefix 1 only.
    const QByteArray blob = blobOf(model({andRule(4112, {plain(1024)})}));
    // The order matters: the second case removes 163 at prefix 1 for good, and the first needs it
    // present so that the output's channel is the one reported.
    const struct
    {
        const char* name;
        bool withInputChannel;
        QString warning;
    } cases[] = {
        {"the output's channel", true,
         "Kivo::`anonymous-namespace'::getValidity@89 Rules validation error: channel used by virtual output is "
         "missing a parameter: BaseId = 163 Prefix = 2"},
        {"both channels: the input's only", false,
         "Kivo::`anonymous-namespace'::getValidity@74 Rules validation error: channel used by virtual input is "
         "missing a parameter: BaseId = 163 Prefix = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withInputChannel) {
            set->removeAndForget(set->findParameter(PId(163, 1, false)));
            ASSERT_FALSE(set->findParameter(PId(163, 1, false)));
        }
        // Going back to no rules before the capture starts keeps this step out of the log and
        // makes the blob under test a change in both rounds.
        rules->setBlobValue(blobOf(model({})));
        LogCapture log;
        EXPECT_EQ(issuesOf(blob), Issues{4});
        // The messages are joined, so a second warning would add a line and fail the comparison.
        // This is what proves that the input's channel alone is named when both lack the
        // parameter.
        EXPECT_EQ(missingParameterWarnings(log).join(QLatin1Char('\n')).toStdString(), c.warning.toStdString());
    }
}

TEST(CioRulesPortModes, AnInputPortModeMustOfferEveryBandTheRulesUse)
{
    // Control I/O at version 5 has the input port mode (the derived 2, a
    // mirror of the stored 160). Inputs 1024 and 1030 use bands 0 and 1 of channel 1,
    // which no single port mode offers; 1024 alone is band 0 (mode 1).
    KivoTest::NavigationSet nav{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1)}}},
                                KivoTest::Navigation::Flexible,
                                {{KivoComms::Blobs::NapiName(7), 5}}};
    const auto rules =
        std::dynamic_pointer_cast<Parameter_Blob_CIORules>(nav.set->findParameter(PId(0x800008, 1, false)));
    ASSERT_TRUE(rules);
    // The derived port mode has to be added to the set before it can be looked up and changed
    // below.
    ASSERT_TRUE(nav.set->addParameterById(PId(2, 1, true)));
    const std::shared_ptr<Kivo::Parameter> mode = nav.set->findParameter(PId(2, 1, true));
    const QByteArray band0 = blobOf(model({andRule(4096, {plain(1024)})}));
    // Two inputs of one rule are enough to need both bands: mode 1 offers band 0 for input 1024
    // but not band 1 for input 1030, which gives issue 9.
    const QByteArray bands01 = blobOf(model({andRule(4096, {plain(1024), plain(1030)})}));
    const struct
    {
        uint32_t mode;
        QByteArray rules;
        Issues expected;
    } cases[] = {
        {1, band0, {}}, {2, band0, {9}}, {1, bands01, {9}},
        {0, bands01, {}}, // no port mode chosen: nothing to compare
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.rules.toHex().constData());
        mode->setWordValue(Kivo::ScalarValue::fromRaw(int32_t(c.mode)));
        // Confirms that the mode took the value; otherwise a wrong issue list could not be blamed
        // on the rules.
        ASSERT_EQ(mode->wordValue().toUInt(), c.mode);
        rules->setBlobValue(c.rules);
        // The set's update after a change elsewhere evaluates the rules again.
        const Kivo::ParameterPropertyRoles none;
        // Neither a changed parameter nor a role is named, and the result must still match the
        // mode set above.
        rules->update(nullptr, &none);
        EXPECT_EQ(rules->issues(), c.expected);
    }
}

TEST_F(CioRules, TheStatusCarriesACounterOfTheEvaluationsWithIssues)
{
    const QByteArray broken = QByteArray::fromHex("0100010023");
    // The detail grows by one with each evaluation that finds issues: 1, then 2. Valid rules
    // report 0 but do not reset the counter, so the same broken blob gives 3 the second time, not
    // 1. The fixture is new for this test, so the count starts before the first step.
    const struct
    {
        QByteArray blob;
        Enums::ValidationStatus code;
        int32_t detail;
    } steps[] = {
        {broken, Enums::ValidationStatus_ControlIO, 1},
        {blobOf(model({andRule(9998, {plain(9999)})})), Enums::ValidationStatus_ControlIO, 2},
        {blobOf(model({})), Enums::ValidationStatus_ValidStatus, 0},
        {broken, Enums::ValidationStatus_ControlIO, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.detail);
        rules->setBlobValue(step.blob);
        EXPECT_EQ(rules->validationStatus().code(), step.code);
        EXPECT_EQ(rules->validationStatus().detail(), step.detail);
        EXPECT_EQ(rules->validity(), step.code == Enums::ValidationStatus_ValidStatus ? Validity::Valid : Validity::None);
    }
}

TEST(CioRulesNavigation, AChangeOfTheRulesBindsTheNavigationFlagsAgain)
{
    // A profile's flag 5 needs OEM while a rule forces one of its functions
    // (output 29952 + id); it learns of it when the rules change.
    KivoTest::sampleQdx();
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
    ASSERT_TRUE(set);
    const auto rules = std::dynamic_pointer_cast<Parameter_Blob_CIORules>(set->findParameter(PId(0x800008, 1, false)));
    ASSERT_TRUE(rules);
    std::shared_ptr<Kivo::Parameter_UserNavigationFlag> flag;
    uint8_t function = 0;
    // Looks for a flag that can show the change: attached, of kind 5, in a profile with at least
    // one function to force, and editable below OEM. A flag already at OEM would look the same
    // before and after.
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters()) {
        const auto candidate = std::dynamic_pointer_cast<Kivo::Parameter_UserNavigationFlag>(parameter);
        if (!candidate || !candidate->isAttached() || candidate->entityOrDefault().kind != 5)
            continue;
        const KivoSql::UserNavigationProfile* profile =
            set->userProfileTable()->findProfile(candidate->entityOrDefault().id);
        if (profile && !profile->functions.empty() && candidate->editableAccessLevel() < Enums::AccessLevel_OEM) {
            flag = candidate;
            function = profile->functions.front().id;
            break;
        }
    }
    ASSERT_TRUE(flag) << "a profile flag of a profile with functions";
    // Output 14 forces no function of the profile, which gives the Dealer level to compare with.
    rules->setBlobValue(blobOf(model({andRule(14, {plain(1024)})})));
    EXPECT_EQ(flag->accessLevel(), int32_t(Enums::AccessLevel_Dealer));
    // For function 1 the output is 29953. Even the largest 8-bit id gives 30207, so the cast to 16
    // bits loses nothing.
    rules->setBlobValue(blobOf(model({andRule(uint16_t(29952 + function), {plain(1024)})})));
    EXPECT_EQ(flag->accessLevel(), int32_t(Enums::AccessLevel_OEM));
    // The way back counts too: once the forcing rule is gone the flag must drop to Dealer again.
    // The test does not update the flag itself, so the change has to reach it through the rules.
    rules->setBlobValue(blobOf(model({andRule(14, {plain(1024)})})));
    EXPECT_EQ(flag->accessLevel(), int32_t(Enums::AccessLevel_Dealer));
}
