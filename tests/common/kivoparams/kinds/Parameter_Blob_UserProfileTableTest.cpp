/*
 * Follows the validation status of the user profile table as its functions' primary inputs change.
 * The fixture builds a navigation set with one profile, and chooseInput moves both functions to
 * another input code in one change, after which the tests read the status, the kept rules and the
 * validity from the table parameter. A status pairs a code with a number that steps on when the
 * list of issues changes, so the tests depend on the order of their choices. Blobs are also judged
 * without going through the live table, and a listener parameter records which roles other
 * parameters are told about.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/RuleId.h"
#include "KivoCommon/qdx/UserNavigationVirtualBaseIds.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using Kivo::Validation;
using Kivo::Validity;
namespace CV = Kivo::ConfigurationValidation;

namespace {

constexpr uint8_t drive = 1;
constexpr uint8_t seating = 2;
// Primary input codes: 0 is none (no remote, no input parameters), 14 an
// occupant remote without input parameters, 1 one with them.
constexpr uint8_t noInput = 0;
constexpr uint8_t remoteWithoutParameters = 14;
constexpr uint8_t remoteWithParameters = 1;

// Keeps the roles of every update the table gives it.
class Listener : public KivoTest::TestParameter
{
public:
    using TestParameter::TestParameter;
    void doUpdateHook(Kivo::Parameter* changed, const Kivo::ParameterPropertyRoles* roles) override
    {
        // Both pointers are checked before use, and updates from parameters other than the table
        // are left out, so the counts in the tests are the table's alone.
        if (changed && roles && changed->pid() == Kivo::PId(0x80002A, 1, false))
            heard.push_back(*roles);
    }
    std::vector<Kivo::ParameterPropertyRoles> heard;
};

// One occupant profile with a drive and a seating function, on a program
// whose parameters match them (no utility parameters: NAPI 7 at version 1).
class UserProfileTableStatus : public ::testing::Test
{
protected:
    // The table is looked up in the set that navigation builds, so navigation has to stay declared
    // before it. The input codes are left for the tests to choose.
    UserProfileTableStatus()
        : navigation({{1, 0x01,
                       {KivoTest::functionOf(drive, Enums::Purpose_Drive, 1),
                        KivoTest::functionOf(seating, Enums::Purpose_Actuators, 1)}}},
                     KivoTest::Navigation::Flexible, {{KivoComms::Blobs::NapiName(7), 1}})
        , table(Kivo::findUserProfileTableParameter(*navigation.set))
    {
    }

    // Both functions' primary input, in one change of the table.
    void chooseInput(uint8_t code)
    {
        // Lives until the method returns and joins both writes into one change. Signalled one by
        // one, the writes could pass through a list of issues that belongs to neither choice, and
        // the tests expect one new number per call.
        const Util::UniqueUpdater once = navigation.table().uniqueChangeSignaller();
        navigation.table().setEntryValue(drive, code);
        navigation.table().setEntryValue(seating, code);
    }
    // Gives the ids in the order the table keeps them; the comparisons in the tests depend on that
    // order.
    std::vector<int32_t> keptRules() const
    {
        std::vector<int32_t> ids;
        for (const CV::ValidationRuleResult& result : table->failedRules())
            ids.push_back(result.ruleId);
        return ids;
    }

    KivoTest::NavigationSet navigation;
    std::shared_ptr<Kivo::Parameter_Blob_UserProfileTable> table;
};

} // namespace

TEST_F(UserProfileTableStatus, FailuresComeFirstAndEachNewListOfIssuesGetsTheNextNumber)
{
    ASSERT_TRUE(table);
    chooseInput(noInput);
    // The starting number is not fixed here. The status is kept so that later ones can be compared
    // with it.
    const Validation first = table->validationStatus();
    EXPECT_EQ(first.code(), Enums::ValidationStatus_FunctionsAndProfiles);
    EXPECT_EQ(keptRules(), (std::vector<int32_t>{CV::OccupantProfileOnlyContainsOccupantRemotePrimaryInputs,
                                                 CV::EachPrimaryInputMustHaveACoorespondingSetOfParameters}));
    EXPECT_EQ(table->validity(), Validity::None);
    // The same issues again publish nothing.
    EXPECT_FALSE(table->updateValidationStatus());
    EXPECT_EQ(table->validationStatus(), first);

    // Code 14 is a remote, which settles the first issue, but it has no input parameters, so the
    // second one stays. The list is now a different one and takes the next number: after 255 that
    // would be (255 + 1) % 256 = 0.
    chooseInput(remoteWithoutParameters);
    EXPECT_EQ(table->validationStatus(),
              Validation(Enums::ValidationStatus_FunctionsAndProfiles, (first.detail() + 1) % 256));
    EXPECT_EQ(keptRules(), (std::vector<int32_t>{CV::EachPrimaryInputMustHaveACoorespondingSetOfParameters}));

    chooseInput(remoteWithParameters);
    EXPECT_TRUE(table->validationStatus().isValidStatus());
    EXPECT_TRUE(table->failedRules().empty());
    EXPECT_EQ(table->evaluateValidity(navigation.set.get()), Validity::Valid);

    // A broken rule beside two issues: only the failure is kept, numbered 0.
    chooseInput(noInput);
    // Repeats the id of the fixture's profile, which breaks the unique-id rule; the one-to-one
    // rule fails along with it. Neither of the two issues from noInput is kept beside them.
    Kivo::UserProfileTable::Profile twin;
    twin.id = 1;
    navigation.table().insertProfile(1, twin);
    EXPECT_EQ(table->validationStatus(), Validation(Enums::ValidationStatus_NotRecoverable, 0));
    EXPECT_EQ(keptRules(), (std::vector<int32_t>{CV::UniqueUserProfileIDs,
                                                 CV::OneToOneRelationshipBetweenUserProfilesFunctionsAndTheirParameterSets}));
    // With a broken rule a repeated update still returns true, unlike the repeat with unchanged
    // issues above, which returned false.
    EXPECT_TRUE(table->updateValidationStatus());
}

TEST_F(UserProfileTableStatus, TheNumberWrapsAfter255)
{
    chooseInput(noInput);
    int previous = table->validationStatus().detail();
    bool wrapped = false;
    // There are 256 numbers, so 300 steps pass 0 at least once whatever the first number was.
    for (int i = 0; i < 300; ++i) {
        // The loop starts from noInput and alternates, so the issues differ from those of the
        // round before. The same choice twice in a row would publish nothing, and the number would
        // stand still.
        chooseInput(i % 2 == 0 ? remoteWithoutParameters : noInput);
        const int number = table->validationStatus().detail();
        ASSERT_EQ(number, (previous + 1) % 256) << i;
        wrapped = wrapped || number == 0;
        previous = number;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(UserProfileTableStatus, ABlobIsJudgedByTheTableItDecodesTo)
{
    // Encodes the fixture's profile with the given input code in both functions. Id, flags and
    // functions match what the program's parameters expect, so the input is all that can decide
    // the validity.
    const auto bytesOf = [](uint8_t input) {
        Kivo::UserProfileTable::Profile profile;
        profile.id = 1;
        profile.flags = 0x01;
        for (auto [id, purpose] : {std::make_pair(drive, Enums::Purpose_Drive), std::make_pair(seating, Enums::Purpose_Actuators)}) {
            Kivo::UserProfileTable::Function f = KivoTest::functionOf(id, purpose, 1);
            f.input = input;
            profile.functions.push_back(f);
        }
        return Kivo::UserProfileTable({profile}).toBytes();
    };
    const QByteArray withInput = bytesOf(remoteWithParameters);
    const QByteArray without = bytesOf(noInput);
    EXPECT_EQ(table->blobValidity(navigation.set.get(), withInput), Validity::Valid);
    EXPECT_EQ(table->blobValidity(navigation.set.get(), without), Validity::None);
    // Cut short: judged on the profiles before the cut, none, which the
    // program's profile parameters do not match.
    EXPECT_EQ(table->blobValidity(navigation.set.get(), withInput.left(3)), Validity::None);
    // The same bytes are valid with the set; without one there is nothing to judge them against.
    EXPECT_EQ(table->blobValidity(nullptr, withInput), Validity::Orphan);
}

TEST_F(UserProfileTableStatus, UserNavigationParametersHearOfEveryValueChangeAndOfNewStatuses)
{
    // A parameter of a user-navigation id the program lacks at the profile's
    // prefix (another prefix would stand for a profile the table lacks).
    std::shared_ptr<Listener> listener;
    // Looks for an id that has a definition in the store but no parameter at prefix 1 yet, so that
    // the listener takes no existing parameter's place.
    for (uint32_t id : userNavigationVirtualBaseIds()) {
        const std::shared_ptr<Kivo::Store::MetaParameter> meta =
            navigation.set->store().findMetaParameter(Kivo::PId(id, 0, true));
        if (meta && !navigation.set->findParameter(Kivo::PId(id, 1, true))) {
            listener = std::make_shared<Listener>(meta);
            break;
        }
    }
    // Stops here if no such id is left, as the rest of the test would have nobody listening.
    ASSERT_TRUE(listener);
    listener->setPrefix(1);
    ASSERT_TRUE(navigation.set->add(listener));
    using Role = Kivo::ParameterPropertyRole;
    // Role sets are compared whole: an update carrying a further role would count towards neither
    // of the two.
    const Kivo::ParameterPropertyRoles valueOnly{Role::DisplayValue};
    const Kivo::ParameterPropertyRoles withStatus{Role::DisplayValue, Role::ValidationStatus};
    const auto heard = [&](const Kivo::ParameterPropertyRoles& roles) {
        return std::count(listener->heard.begin(), listener->heard.end(), roles);
    };

    chooseInput(remoteWithParameters);
    // Forgets what was heard on the way to the valid state, so that counting starts with the step
    // to noInput.
    listener->heard.clear();
    chooseInput(noInput);
    // Value and status arrive in one update, not in two, which is why valueOnly stays at 0.
    EXPECT_EQ(heard(withStatus), 1);
    EXPECT_EQ(heard(valueOnly), 0);
    // A new value with the same issues.
    navigation.table().setAudibleCueIdentifier(Enums::Purpose_Drive, 1, 2);
    // The list is not cleared between the steps, so 1 here means that no second status was
    // announced.
    EXPECT_EQ(heard(withStatus), 1);
    EXPECT_EQ(heard(valueOnly), 1);
}
