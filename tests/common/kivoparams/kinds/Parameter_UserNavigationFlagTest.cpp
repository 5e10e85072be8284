/*
 * Checks a navigation flag parameter against the user profile table it can be bound to: its value,
 * access level and validation status, and what it does when that table is absent. The fixture
 * keeps two sides of the table apart: the set's decoded profileTable, whose bits tests flip
 * directly, and the table parameter, whose role changes reach the flag through update. A test
 * makes a flag in the set, binds it with attachToEntity, then changes one side and reads the
 * other. The tableChanges counter shows whether the flag wrote to the table, so an unwanted echo
 * is caught even where the bit ends up right.
 */
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_CIORules.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/kinds/Parameter_UserNavigationFlag.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "tests/common/kivoparams/HooksTestSupport.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"
#include "tests/sqlext/RulesFixtures.h"

#include <gtest/gtest.h>

using Kivo::Parameter_UserNavigationFlag;
using Kivo::ParameterPropertyRole;
using Kivo::Validation;
using Kivo::Validity;
using Kivo::ConfigurationValidation::ValidationRuleResult;
using namespace RulesFixtures;

namespace {

constexpr int dealer = Enums::AccessLevel_Dealer;
constexpr int oem = Enums::AccessLevel_OEM;
// Plain ints, so that one case table can hold the levels; makeFlag casts back to the definition's
// enum type.
constexpr int engineering = Enums::AccessLevel_HVREngineering;

// Rules that drive the force-to-function output (base 29952) of these functions.
QByteArray forcing(std::initializer_list<uint16_t> functions)
{
    KivoSql::RulesModel rules;
    // forcing({3}) yields one rule for output 29955, driven by the condition plain(1024), plus the
    // horn rule below.
    for (uint16_t function : functions)
        rules.rules.push_back(andRule(uint16_t(29952 + function), {plain(1024)}));
    rules.rules.push_back(andRule(14, {plain(1025)})); // the horn: no function
    return blobOf(rules);
}

// Shorthand for the case tables: failed(12, &list, {3}) gives the result of failed rule 12 with
// entry 3 in the named list.
constexpr auto failed = &KivoTest::issueOfRule;

class UserNavigationFlag : public ::testing::Test
{
protected:
    UserNavigationFlag()
    {
        table = set->addSample<Kivo::Parameter_Blob_UserProfileTable>(0x80002A, false, 1);
        // Profile 1 holds functions 4 and 3 and profile 2 holds none. The access level cases rest
        // on this: forcing function 3 raises profile 1 but not profile 2.
        set->addProfile(1, {4, 3});
        set->addProfile(2, {});
    }

    // A flag of the sample's definition; editableLevel replaces the definition's level.
    std::shared_ptr<Parameter_UserNavigationFlag> makeFlag(int editableLevel = dealer)
    {
        // The level has to be changed before addMetaParameter receives the definition, because the
        // flag is created from the meta parameter that call returns.
        Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(100000, true);
        definition.editableAccessLevel = Enums::Parameter_AccessLevel(editableLevel);
        auto flag = std::dynamic_pointer_cast<Parameter_UserNavigationFlag>(
            Kivo::createParameter(set->addMetaParameter(definition), 1));
        flag->setParameterSet(set);
        set->add(flag);
        return flag;
    }

    void setRules(const QByteArray& blob)
    {
        // The rules parameter is added to the set on first use; a later call replaces its blob
        // instead of adding a second one.
        if (!rules)
            rules = set->addSample<Kivo::Parameter_Blob_CIORules>(0x800008, false, 1);
        rules->setBlobValue(blob);
    }

    void tableChanged(Kivo::ParameterPropertyRoles roles, Parameter_UserNavigationFlag& flag)
    {
        // Passes the table parameter as the sender along with its changed roles. Flipping a bit
        // with chairTableFlag does not inform the flag, so tests follow it with this call.
        flag.update(table.get(), &roles);
    }

    std::shared_ptr<KivoTest::HooksTestSet> set = KivoTest::HooksTestSet::make();
    std::shared_ptr<Kivo::Parameter_Blob_UserProfileTable> table;
    std::shared_ptr<Kivo::Parameter> rules;
};

} // namespace

TEST_F(UserNavigationFlag, MirrorsItsTableFlagBothWays)
{
    auto flag = makeFlag();
    // chairTableFlag and isFlagSet take the kind first and the entity second, while attachToEntity
    // takes them the other way round: (4, 3) here and (3, 4) below name the same flag.
    set->chairTableFlag(4, 3, true);
    const QByteArray chairTable = set->profileTable.toBytes();
    flag->attachToEntity(set.get(), 3, 4);
    ASSERT_TRUE(flag->isAttached());
    EXPECT_TRUE(flag->wordValue().toBool());
    // Taking the table's bit writes nothing back.
    EXPECT_EQ(set->tableChanges, 0);
    // The byte comparison also catches a write that leaves the counter untouched.
    EXPECT_EQ(set->profileTable.toBytes(), chairTable);

    // The user switches it off: the function's flag follows.
    flag->setValue(QVariant(false));
    EXPECT_FALSE(set->profileTable.isFlagSet(4, 3));
    EXPECT_EQ(set->tableChanges, 1);

    // The table reports its change back; nothing is left to do.
    const uint revision = flag->property(ParameterPropertyRole::ValueRevision).toUInt();
    tableChanged({ParameterPropertyRole::DisplayValue}, *flag);
    // The revision tells a value that was left alone from one that was set again to the same
    // content, which wordValue cannot show.
    EXPECT_EQ(flag->property(ParameterPropertyRole::ValueRevision).toUInt(), revision);
    EXPECT_EQ(set->tableChanges, 1);

    // A change made in the table reaches the flag, and is not written again.
    set->chairTableFlag(4, 3, true);
    tableChanged({ParameterPropertyRole::DisplayValue}, *flag);
    EXPECT_TRUE(flag->wordValue().toBool());
    EXPECT_EQ(set->tableChanges, 1);
    // Other roles of the table, or another parameter's changes, are no table change.
    set->chairTableFlag(4, 3, false);
    tableChanged({ParameterPropertyRole::Dirty}, *flag);
    const Kivo::ParameterPropertyRoles display{ParameterPropertyRole::DisplayValue};
    flag->update(flag.get(), &display);
    // The table's bit is clear by now, so a flag that had reacted to either of the two calls would
    // read false here.
    EXPECT_TRUE(flag->wordValue().toBool());
}

TEST_F(UserNavigationFlag, ValueEqualToTheTableBitIsNotSetAgain)
{
    auto agreeing = makeFlag();
    agreeing->setValue(QVariant(false)); // unbound: the table is not touched
    EXPECT_EQ(set->tableChanges, 0);
    const uint revision = agreeing->property(ParameterPropertyRole::ValueRevision).toUInt();
    // The flag already holds false and the bit of kind 6, entity 1 is clear. Binding therefore
    // finds both sides equal: no table state is left pending and the revision stays as it was.
    agreeing->attachToEntity(set.get(), 1, 6);
    EXPECT_FALSE(agreeing->desiredTableState().has_value());
    EXPECT_EQ(agreeing->property(ParameterPropertyRole::ValueRevision).toUInt(), revision);

    // Without a value yet the flag takes the table's bit, a clear one too.
    auto fresh = makeFlag();
    ASSERT_FALSE(fresh->hasWordValue());
    fresh->attachToEntity(set.get(), 2, 7);
    // hasWordValue is checked along with the value, since a false taken from the table must differ
    // from having no value at all.
    EXPECT_TRUE(fresh->hasWordValue());
    EXPECT_FALSE(fresh->wordValue().toBool());
    EXPECT_EQ(set->tableChanges, 0);
}

TEST_F(UserNavigationFlag, AccessLevelRisesForForcedFunctionsAndNeverBelowTheDefinition)
{
    // For kinds 4 and 5 a forced entity ends at the highest of its previous level, the
    // definition's level and OEM. An unforced one falls back to the definition's level, whatever
    // it had before: OEM with a Dealer definition becomes Dealer. A profile counts as forced when
    // one of its functions is.
    const struct
    {
        const char* name;
        int32_t kind;
        uint8_t entity;
        std::optional<QByteArray> rulesBlob; // none: no rules parameter
        int levelBefore;
        int definitionLevel;
        int expected;
    } cases[] = {
        {"forced function", 4, 3, forcing({3}), dealer, dealer, oem},
        {"forced function above OEM stays", 4, 3, forcing({3}), engineering, dealer, engineering},
        {"function no rule forces drops to Dealer", 4, 4, forcing({3}), oem, dealer, dealer},
        {"no rules parameter", 4, 3, std::nullopt, oem, dealer, dealer},
        {"profile with a forced function", 5, 1, forcing({3}), dealer, dealer, oem},
        {"profile without functions", 5, 2, forcing({3}), oem, dealer, dealer},
        {"profile that is not in the table", 5, 9, forcing({3}), oem, dealer, dealer},
        {"kinds 6 and 7 keep their level", 6, 1, forcing({3}), engineering, dealer, engineering},
        {"definition above the rules' need", 4, 4, forcing({3}), dealer, engineering, engineering},
        {"definition of OEM, forced", 5, 1, forcing({3}), dealer, oem, oem},
        {"definition of OEM, not forced", 5, 2, forcing({3}), dealer, oem, oem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rulesBlob)
            setRules(*c.rulesBlob);
        else if (rules) {
            // The cases share one fixture, so the rules parameter of the preceding case has to
            // leave the set here. Resetting the pointer makes the next setRules add a new one.
            set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), rules));
            rules.reset();
        }
        auto flag = makeFlag(c.definitionLevel);
        // The earlier level must be in place before attachToEntity, which works out the final
        // level; set afterwards, it would overwrite the result under test.
        flag->setAccessLevel(c.levelBefore);
        flag->attachToEntity(set.get(), c.entity, c.kind);
        EXPECT_EQ(flag->accessLevel(), c.expected);
    }
}

TEST_F(UserNavigationFlag, ValidationNamesTheEntryInItsKindsListOfTheFirstFailedRule)
{
    // The kind selects the list that is searched for the entity: 4 function enabled, 5 profile
    // enabled, 6 enter navigation, 7 rest. Just the first failed rule counts: with rule 14 naming
    // entry 1 and rule 16 naming entry 3, the flag of entity 3 reports no issue.
    const struct
    {
        const char* name;
        int32_t kind;
        std::vector<ValidationRuleResult> failedRules;
        std::optional<int32_t> issue;
    } cases[] = {
        {"function enabled flag", 4, {failed(12, &ValidationRuleResult::functionEnabledFlagIds, {3})}, 12},
        {"profile enabled flag", 5, {failed(13, &ValidationRuleResult::profileEnabledFlagIds, {3})}, 13},
        {"enter-navigation flag", 6, {failed(14, &ValidationRuleResult::enterNavFlagProfileIds, {3})}, 14},
        {"rest flag", 7, {failed(15, &ValidationRuleResult::restFlagProfileIds, {3})}, 15},
        {"another list", 4, {failed(12, &ValidationRuleResult::profileEnabledFlagIds, {3})}, std::nullopt},
        {"another entry", 5, {failed(13, &ValidationRuleResult::profileEnabledFlagIds, {4})}, std::nullopt},
        {"only a later rule names it", 6,
         {failed(14, &ValidationRuleResult::enterNavFlagProfileIds, {1}),
          failed(16, &ValidationRuleResult::enterNavFlagProfileIds, {3})},
         std::nullopt},
        {"a kind without a list", 2, {failed(12, &ValidationRuleResult::functionEnabledFlagIds, {3})}, std::nullopt},
        {"nothing failed", 4, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failed rules are stored before the flag is bound, so the status must be right after
        // attachToEntity without any call to tableChanged.
        table->setFailedRules(c.failedRules);
        auto flag = makeFlag();
        flag->attachToEntity(set.get(), 3, c.kind);
        EXPECT_EQ(flag->issueOfFlag(table.get()), c.issue);
        const Validation expected =
            c.issue ? Validation(Enums::ValidationStatus_FunctionsAndProfiles, *c.issue) : Validation();
        EXPECT_EQ(flag->validationStatus(), expected);
        // A flag with an issue validates as None, not as OutOfRange.
        EXPECT_EQ(flag->doValidateValueHook(set.get(), true), c.issue ? Validity::None : Validity::Valid);
    }
}

TEST_F(UserNavigationFlag, ValidationFollowsTheTablesNextValidation)
{
    auto flag = makeFlag();
    flag->attachToEntity(set.get(), 3, 4);
    EXPECT_TRUE(flag->validationStatus().isValidStatus());
    table->setFailedRules({failed(21, &ValidationRuleResult::functionEnabledFlagIds, {3})});
    // This time the flag is bound before the rules fail, so it learns of them through the
    // ValidationStatus role. An empty list reported the same way clears the issue again.
    tableChanged({ParameterPropertyRole::ValidationStatus}, *flag);
    EXPECT_EQ(flag->validationStatus(), Validation(Enums::ValidationStatus_FunctionsAndProfiles, 21));
    EXPECT_EQ(flag->validity(), Validity::None);
    table->setFailedRules({});
    tableChanged({ParameterPropertyRole::ValidationStatus}, *flag);
    EXPECT_TRUE(flag->validationStatus().isValidStatus());
}

TEST_F(UserNavigationFlag, ValidationFollowsTheUserProfileRunner)
{
    namespace CV = Kivo::ConfigurationValidation;
    // Runs the real profile validation on profile 1 with functions 4 and 3 both enabled or both
    // disabled. Results without an issue are dropped, because setFailedRules takes failed rules
    // and the first one decides the flag's status.
    const auto issuesOf = [this](bool enabled) {
        const CV::Profiles profiles{
            KivoTest::profile(1, {KivoTest::fn({4, 0, 4, 1, enabled}), KivoTest::fn({3, 0, 3, 1, enabled})})};
        CV::ValidationRuleResults issues;
        for (const ValidationRuleResult& result : CV::validateUserProfiles(profiles, *set))
            if (result.hasIssue)
                issues.push_back(result);
        return issues;
    };
    // This is the set's own table member, not the fixture's table parameter; it is assigned before
    // issuesOf hands the set to the validation.
    set->table = KivoTest::flexibleTable();
    auto flag = makeFlag();
    flag->attachToEntity(set.get(), 3, 4);
    // An enabled profile whose functions are all disabled names their enabled flags.
    table->setFailedRules(issuesOf(false));
    tableChanged({ParameterPropertyRole::ValidationStatus}, *flag);
    EXPECT_EQ(flag->validationStatus(), Validation(Enums::ValidationStatus_FunctionsAndProfiles,
                                                   CV::ActiveProfilesMustHaveAtLeastOneActiveFunction));
    table->setFailedRules(issuesOf(true));
    tableChanged({ParameterPropertyRole::ValidationStatus}, *flag);
    EXPECT_TRUE(flag->validationStatus().isValidStatus());
}

TEST_F(UserNavigationFlag, WithoutTheTableTheFlagStaysUnboundAndValid)
{
    // A separate set is needed because the fixture's set already contains the table parameter.
    // This one has decoded table data but no such parameter, and that alone keeps the flag
    // unbound.
    auto other = KivoTest::HooksTestSet::make();
    auto flag = std::dynamic_pointer_cast<Parameter_UserNavigationFlag>(
        Kivo::createParameter(other->addMetaParameter(KivoTest::sampleDefinition(100000, true)), 1));
    flag->setParameterSet(other);
    other->add(flag);
    other->chairTableFlag(4, 3, true);
    flag->attachToEntity(other.get(), 3, 4);
    EXPECT_FALSE(flag->isAttached());
    EXPECT_EQ(flag->entityOrDefault(), (Kivo::NavFlagEntity{5, 0}));
    EXPECT_EQ(flag->doValidateValueHook(other.get(), false), Validity::Valid);
    // An unbound flag still accepts a value; it stays in the flag, and the table's set bit is not
    // touched.
    flag->setValue(QVariant(false));
    EXPECT_EQ(other->tableChanges, 0);
    EXPECT_FALSE(flag->wordValue().toBool());

    // A null set fails fast, unlike a set without the table, which leaves the flag unbound.
    EXPECT_THROW(flag->attachToEntity(nullptr, 3, 4), Kivo::FailFast);
}

TEST_F(UserNavigationFlag, BoundFlagWhoseTableIsGoneValidatesAsNone)
{
    auto flag = makeFlag();
    flag->attachToEntity(set.get(), 3, 4);
    // The fixture's pointer keeps the table object alive; it is merely no longer found in the set.
    // The flag remains bound, so the result is None here and not the Valid of a flag that was
    // never bound.
    set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), table));
    EXPECT_EQ(flag->doValidateValueHook(set.get(), true), Validity::None);
    // No decoded table either: the flag neither reads nor writes one.
    set->hasTable = false;
    EXPECT_FALSE(flag->syncFromTable());
    flag->setValue(QVariant(true));
    EXPECT_EQ(set->tableChanges, 0);
}
