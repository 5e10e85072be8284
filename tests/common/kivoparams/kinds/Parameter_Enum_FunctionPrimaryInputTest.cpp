#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_FunctionPrimaryInput.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "tests/common/ProgramTranslation.h"
#include "tests/common/kivoparams/HooksTestSupport.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using Kivo::Parameter_Enum_FunctionPrimaryInput;
using Kivo::ParameterPropertyRole;
using Kivo::Validation;
using Kivo::Validity;
using Kivo::ConfigurationValidation::ValidationRuleResult;

namespace {

constexpr uint8_t profile = 1;
constexpr uint8_t function = 3; // in profile 1, with function 4
constexpr int32_t usesProfileInput = 2;

constexpr auto issueOf = &KivoTest::issueOfRule;
constexpr ValidationRuleResult::IdList primaryInputs = &ValidationRuleResult::primaryInputFunctionIds;
constexpr ValidationRuleResult::IdList enabledFlags = &ValidationRuleResult::functionEnabledFlagIds;

// A table whose findings the tests set themselves: it runs no validation of its own.
class TableWithSetFindings : public Kivo::Parameter_Blob_UserProfileTable
{
public:
    using Parameter_Blob_UserProfileTable::Parameter_Blob_UserProfileTable;
    void doUpdateHook(Kivo::Parameter*, const Kivo::ParameterPropertyRoles*) override {}
};

// Function 3 of profile 1; its primary input (100015: items 0..15) at the
// function's prefix and the profile's own choice (2008 at the profile id).
class FunctionPrimaryInput : public ::testing::Test
{
protected:
    FunctionPrimaryInput()
    {
        set->table = KivoTest::napiTable({{1, 3}, {11, 3}}); // the chair carries the items of both enums
        table = std::make_shared<TableWithSetFindings>(set->addMetaParameter(KivoTest::sampleDefinition(0x80002A)));
        set->adopt(table, 1);
        set->addProfile(profile, {function, 4});
        profileInput = set->addSample<Kivo::Parameter_Enum>(2008, false, profile);
        choose(*profileInput, 3);
        input = set->addSample<Parameter_Enum_FunctionPrimaryInput>(100015, true, function);
    }

    // A new, unbound primary input in place of the fixture's.
    void replaceInput()
    {
        set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), input));
        input = set->addSample<Parameter_Enum_FunctionPrimaryInput>(100015, true, function);
    }
    // What the chair's table holds for the function; no change is signalled.
    void entry(bool flag, uint8_t code)
    {
        set->profileTable.setFunctionFlagAndValue(function, flag, code);
        set->tableChanges = 0;
    }
    static void choose(Kivo::Parameter& parameter, int value)
    {
        parameter.setValue(QVariant(value));
        parameter.refreshProperties();
    }
    // The table parameter reports a change of these roles to the set.
    void tableReports(ParameterPropertyRole role) { table->emitDataChanged({{role, QVariant(1)}}); }

    bool tableFlag() const { return set->profileTable.isFlagSet(usesProfileInput, function); }
    uint8_t tableCode() const { return set->profileTable.entryValue(function); }
    QString profileItemLabel() const
    {
        const Kivo::EnumItems& items = input->allItems();
        const auto it = std::find_if(items.begin(), items.end(), [](const Kivo::EnumItem& i) { return i.value == 0; });
        return it == items.end() ? QString() : it->label;
    }

    KivoTest::ProgramTranslation english{QStringLiteral("en_NZ")};
    std::shared_ptr<KivoTest::HooksTestSet> set = KivoTest::HooksTestSet::make();
    std::shared_ptr<Kivo::Parameter_Blob_UserProfileTable> table;
    std::shared_ptr<Kivo::Parameter_Enum> profileInput;
    std::shared_ptr<Parameter_Enum_FunctionPrimaryInput> input;
};

} // namespace

TEST_F(FunctionPrimaryInput, TakesTheTablesCodeOrTheProfileInput)
{
    const struct
    {
        const char* name;
        bool flag;
        uint8_t code;
        std::optional<int> before; // the value before binding
        uint32_t expected;
    } cases[] = {
        {"flag 2 with code 4: the profile input", true, 4, 9, 0},
        {"flag clear: the code", false, 4, 9, 4},
        {"the highest code", false, 15, 9, 15},
        {"no value yet", false, 7, std::nullopt, 7},
        {"code 0 is no input", false, 0, 9, 9},
        {"code 0 with the flag", true, 0, 9, 9},
        {"a code above 15", false, 20, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceInput();
        if (c.before)
            input->setValue(QVariant(*c.before)); // unbound: the table is not touched
        choose(*profileInput, 4);
        entry(c.flag, c.code);
        input->attachToFunction(set.get(), function, profile);
        ASSERT_TRUE(input->isAttached());
        EXPECT_EQ(input->attachedFunctionId(), function);
        EXPECT_EQ(input->currentItemValue(), c.expected);
        // Taking the table's code writes nothing back.
        EXPECT_EQ(set->tableChanges, 0);
        EXPECT_FALSE(input->syncFromTable());
    }
}

TEST_F(FunctionPrimaryInput, FollowsTheTablesChanges)
{
    entry(false, 6);
    input->attachToFunction(set.get(), function, profile);
    ASSERT_EQ(input->currentItemValue(), 6u);

    entry(false, 9);
    tableReports(ParameterPropertyRole::DisplayValue);
    EXPECT_EQ(input->currentItemValue(), 9u);
    entry(true, 3); // the profile's choice is 3: in step once the value is 0
    tableReports(ParameterPropertyRole::DisplayValue);
    EXPECT_EQ(input->currentItemValue(), 0u);
    EXPECT_FALSE(input->desiredPrimaryInputState().has_value());
    EXPECT_EQ(set->tableChanges, 0);

    // Other roles of the table are no change of its blob.
    entry(false, 11);
    tableReports(ParameterPropertyRole::Dirty);
    EXPECT_EQ(input->currentItemValue(), 0u);
}

TEST_F(FunctionPrimaryInput, ChoosingAnInputWritesTheFunctionsEntry)
{
    entry(false, 6);
    input->attachToFunction(set.get(), function, profile);

    input->setValue(QVariant(8));
    EXPECT_FALSE(tableFlag());
    EXPECT_EQ(tableCode(), 8);
    EXPECT_EQ(set->tableChanges, 1);

    // Item 0: flag 2 and, as the entry's value, the profile's choice.
    input->setValue(QVariant(0));
    EXPECT_TRUE(tableFlag());
    EXPECT_EQ(tableCode(), 3);
    EXPECT_EQ(set->tableChanges, 2);

    // The value now agrees with the table: nothing more to write.
    EXPECT_FALSE(input->writePrimaryInputToTable());
}

TEST_F(FunctionPrimaryInput, WritesNothingItCannotStandBehind)
{
    // An entry without a valid code is not switched to the profile input ...
    entry(false, 0);
    input->setValue(QVariant(5));
    input->attachToFunction(set.get(), function, profile);
    input->setValue(QVariant(0));
    EXPECT_EQ(set->tableChanges, 0);
    // ... but takes a code of its own.
    input->setValue(QVariant(12));
    EXPECT_EQ(tableCode(), 12);
    EXPECT_EQ(set->tableChanges, 1);

    // Without the profile's choice in the set, item 0 writes nothing.
    set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), profileInput));
    input->setValue(QVariant(0));
    EXPECT_FALSE(tableFlag());
    EXPECT_EQ(set->tableChanges, 1);

    // Back, with a choice that is no input code: still nothing to write.
    set->parameters.push_back(profileInput);
    choose(*profileInput, 0);
    EXPECT_FALSE(tableFlag());
    EXPECT_EQ(tableCode(), 12);
    EXPECT_EQ(set->tableChanges, 1);
}

TEST_F(FunctionPrimaryInput, ProfileChoiceLabelsItemZeroAndReachesTheTable)
{
    entry(true, 3);
    input->attachToFunction(set.get(), function, profile);
    ASSERT_EQ(input->currentItemValue(), 0u);
    EXPECT_EQ(profileItemLabel(), QStringLiteral("Input of the profile (Sip and puff)"));
    // Published with the items.
    const auto shown = input->property(ParameterPropertyRole::AllEnumItems).value<Kivo::EnumItems>();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().label, QStringLiteral("Input of the profile (Sip and puff)"));

    // The profile's input goes from 3 to 5: the label follows, the entry takes 5.
    choose(*profileInput, 5);
    EXPECT_EQ(profileItemLabel(), QStringLiteral("Input of the profile (Foot control)"));
    EXPECT_TRUE(tableFlag());
    EXPECT_EQ(tableCode(), 5);
    EXPECT_EQ(set->tableChanges, 1);

    // A choice without an item: "?" as the argument, and no code to write.
    choose(*profileInput, 40);
    EXPECT_EQ(profileItemLabel(), QStringLiteral("Input of the profile (?)"));
    EXPECT_EQ(tableCode(), 5);

    // A function with its own input follows no profile choice into the table.
    input->setValue(QVariant(7));
    const int writes = set->tableChanges;
    choose(*profileInput, 2);
    EXPECT_EQ(tableCode(), 7);
    EXPECT_EQ(set->tableChanges, writes);
    EXPECT_EQ(profileItemLabel(), QStringLiteral("Input of the profile (Head array)"));
}

TEST_F(FunctionPrimaryInput, OtherEnumsChangeNothing)
{
    entry(true, 3);
    input->attachToFunction(set.get(), function, profile);
    // The table drifts without telling: a write would now be visible.
    entry(true, 9);
    const QString label = profileItemLabel();

    const auto otherProfile = set->addSample<Kivo::Parameter_Enum>(2008, false, 2);
    const auto otherInput = set->addSample<Parameter_Enum_FunctionPrimaryInput>(100013, true, 4);
    choose(*otherProfile, 4);
    choose(*otherInput, 2);
    // Its own shown value, too.
    const Kivo::ParameterPropertyRoles shown{ParameterPropertyRole::DisplayValue};
    input->update(input.get(), &shown);

    EXPECT_EQ(profileItemLabel(), label);
    EXPECT_EQ(tableCode(), 9);
    EXPECT_EQ(set->tableChanges, 0);
}

TEST_F(FunctionPrimaryInput, ValidationNamesTheFunctionInThePrimaryInputListOfTheFirstFailedRule)
{
    const struct
    {
        const char* name;
        std::vector<ValidationRuleResult> failedRules;
        std::optional<int32_t> issue;
    } cases[] = {
        {"function's primary input named", {issueOf(31, primaryInputs, {function})}, 31},
        {"another list", {issueOf(31, enabledFlags, {function})}, std::nullopt},
        {"another function", {issueOf(31, primaryInputs, {4})}, std::nullopt},
        {"only a later rule names it", {issueOf(30, primaryInputs, {4}), issueOf(32, primaryInputs, {function})},
         std::nullopt},
        {"nothing failed", {}, std::nullopt},
    };
    entry(false, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->setFailedRules(c.failedRules);
        input->attachToFunction(set.get(), function, profile);
        EXPECT_EQ(input->issueOfPrimaryInput(table.get()), c.issue);
        const Validation expected =
            c.issue ? Validation(Enums::ValidationStatus_FunctionsAndProfiles, *c.issue) : Validation();
        EXPECT_EQ(input->validationStatus(), expected);
        // The items play no part: 6 is valid whatever they offer.
        EXPECT_EQ(input->evaluateValidity(set.get()), c.issue ? Validity::None : Validity::Valid);
    }

    // The table's next validation reaches the bound input.
    table->setFailedRules({issueOf(33, primaryInputs, {function})});
    tableReports(ParameterPropertyRole::ValidationStatus);
    EXPECT_EQ(input->validationStatus(), Validation(Enums::ValidationStatus_FunctionsAndProfiles, 33));
    EXPECT_EQ(input->validity(), Validity::None);
    table->setFailedRules({});
    tableReports(ParameterPropertyRole::ValidationStatus);
    EXPECT_TRUE(input->validationStatus().isValidStatus());
    EXPECT_EQ(input->validity(), Validity::Valid);
}

TEST_F(FunctionPrimaryInput, ValidationFollowsTheUserProfileRunner)
{
    namespace CV = Kivo::ConfigurationValidation;
    entry(false, 6);
    input->attachToFunction(set.get(), function, profile);
    set->table = KivoTest::flexibleTable();
    const auto issuesOf = [this](uint8_t functionCode, uint8_t otherCode) {
        const CV::Function other = KivoTest::fn({4, 0, 4, otherCode, true});
        const CV::Profiles profiles{
            KivoTest::profile(profile, {other, KivoTest::fn({function, 0, function, functionCode, true})})};
        CV::ValidationRuleResults issues;
        for (const ValidationRuleResult& result : CV::validateUserProfiles(profiles, *set))
            if (result.hasIssue)
                issues.push_back(result);
        return issues;
    };
    // Input code 0 in an occupant profile.
    table->setFailedRules(issuesOf(0, 1));
    tableReports(ParameterPropertyRole::ValidationStatus);
    EXPECT_EQ(input->validationStatus(), Validation(Enums::ValidationStatus_FunctionsAndProfiles,
                                                    CV::OccupantProfileOnlyContainsOccupantRemotePrimaryInputs));
    // The first issue names only the other function (its input has no parameters).
    table->setFailedRules(issuesOf(1, 5));
    ASSERT_FALSE(table->failedRules().empty());
    EXPECT_EQ(table->failedRules().front().ruleId, CV::EachPrimaryInputMustHaveACoorespondingSetOfParameters);
    tableReports(ParameterPropertyRole::ValidationStatus);
    EXPECT_TRUE(input->validationStatus().isValidStatus());
}

TEST_F(FunctionPrimaryInput, StaysUnboundWithoutTheTableOrTheProfilesChoice)
{
    entry(false, 6);
    input->setValue(QVariant(2));
    // No function-type enum at the profile's id.
    input->attachToFunction(set.get(), function, 2);
    EXPECT_FALSE(input->isAttached());
    EXPECT_EQ(input->attachedFunctionId(), 0);
    EXPECT_EQ(input->currentItemValue(), 2u);
    input->setValue(QVariant(8));
    EXPECT_EQ(set->tableChanges, 0);
    EXPECT_EQ(input->evaluateValidity(set.get()), Validity::Valid);

    // Bound once, a second binding without the table parameter unbinds it.
    input->attachToFunction(set.get(), function, profile);
    ASSERT_TRUE(input->isAttached());
    set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), table));
    input->attachToFunction(set.get(), function, profile);
    EXPECT_FALSE(input->isAttached());
    EXPECT_EQ(input->evaluateValidity(set.get()), Validity::Valid);

    EXPECT_THROW(input->attachToFunction(nullptr, function, profile), Kivo::FailFast);
}

TEST_F(FunctionPrimaryInput, WithoutADecodedTableTheHooksDoNothing)
{
    entry(false, 6);
    input->attachToFunction(set.get(), function, profile);
    set->hasTable = false;
    EXPECT_FALSE(input->desiredPrimaryInputState().has_value());
    input->setValue(QVariant(9));
    tableReports(ParameterPropertyRole::DisplayValue);
    choose(*profileInput, 5);
    EXPECT_EQ(input->currentItemValue(), 9u);
    EXPECT_EQ(tableCode(), 6);
    // The table parameter itself gone: the bound input validates as None.
    set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), table));
    EXPECT_EQ(input->evaluateValidity(set.get()), Validity::None);
}
