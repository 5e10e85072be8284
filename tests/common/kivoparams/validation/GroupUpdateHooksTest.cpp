/*
 * Checks the hooks that turn a change of one parameter node into role changes of a group node:
 * validation status, name and icon. Most tests hand a changed node, a group node and the changed
 * roles straight to a hook and compare the returned properties; an empty result means the group
 * stays as it is. The fixture shares one parameter set, one tree and one user profile table, whose
 * failed rules must be set before a hook runs, because the hooks read them during the call. The
 * last two tests drive the hooks through the tree and with issues from the real profile
 * validation.
 */
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/validation/GroupUpdateHooks.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/tree/TreeTestSupport.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"

#include <gtest/gtest.h>

using Kivo::ParameterProperties;
using Kivo::ParameterPropertyRole;
using Kivo::TreeNodeSource;
using Kivo::Validation;
using Kivo::ConfigurationValidation::ValidationRuleResult;
using KivoTest::sampleDefinition;

namespace {

using Role = ParameterPropertyRole;

// An issue of the rule naming these profiles and functions.
ValidationRuleResult rule(int32_t id, std::vector<uint8_t> profileIds, std::vector<uint8_t> functionIds = {})
{
    // The helper fills the single id list picked by the member pointer, so the function ids are
    // set separately. Keeping the two lists apart matters because the entry hooks differ in which
    // one they read.
    ValidationRuleResult result = KivoTest::issueOfRule(id, &ValidationRuleResult::profileIds, std::move(profileIds));
    result.functionIds = std::move(functionIds);
    return result;
}

// What a validation hook gives the group: the two roles, always both.
ParameterProperties validationChanges(const Validation& expected)
{
    // Both roles are derived from the same Validation, so an expected status and its valid flag
    // cannot contradict each other.
    return {{Role::ValidationStatus, expected.toVariant()}, {Role::Valid, expected.isValidStatus()}};
}

// The status is the same for every failed rule; only the rule id varies, so a comparison also
// tells which rule was picked.
Validation failedWith(int32_t ruleId)
{
    return Validation(Enums::ValidationStatus_FunctionsAndProfiles, ruleId);
}

// The change carries a default Validation even in cases that expect a failure. It only tells a
// hook that the table was validated; the outcome comes from the failed rules held by the table.
const ParameterProperties validationReported{{Role::ValidationStatus, Validation().toVariant()}};

// Holds the objects shared by the tests. gtest builds a new fixture for each test, so failed rules
// and added parameters do not leak from one test to the next.
class GroupUpdateHooks : public ::testing::Test
{
protected:
    // The set and the tree come from their member initialisers and exist before this body runs.
    // The table is completed and added to the set first, and only then wrapped in the node that
    // the hooks receive as the changed node.
    GroupUpdateHooks()
    {
        set->tree = tree;
        table = std::make_shared<Kivo::Parameter_Blob_UserProfileTable>(
            set->addMetaParameter(sampleDefinition(0x80002A)));
        table->setPrefix(1);
        table->setParameterSet(set);
        set->add(table);
        tableNode = std::make_shared<TreeNodeSource>(tree, table);
    }

    // A profile entry that shows these roles besides the ones every group has.
    std::shared_ptr<TreeNodeSource> entity(uint8_t id, const ParameterProperties& shown = {})
    {
        // The roles are applied to the data before a node owns it, so they are the state a group
        // already shows when a hook looks at it, not a change that anything reacts to.
        auto data = std::make_unique<Kivo::TreeNodeData_NavEntity>(CommonDefs::MetaProfileId_Profiles, QString(), id,
                                                                   QString());
        data->applyProperties(shown);
        return std::make_shared<TreeNodeSource>(tree, std::move(data));
    }

    // A group that is no profile or function entry. Hooks that look up an entry's own id have
    // nothing to look up here.
    std::shared_ptr<TreeNodeSource> group(const ParameterProperties& shown = {})
    {
        auto data = std::make_unique<Kivo::TreeNodeData_Group>(CommonDefs::TreeNodeDisplayType_Menu, QString(), 0,
                                                               QString(), false);
        data->applyProperties(shown);
        return std::make_shared<TreeNodeSource>(tree, std::move(data));
    }

    // A parameter node of base id at prefix 1 whose cache shows the given roles.
    std::shared_ptr<TreeNodeSource> parameterNode(uint32_t id, const ParameterProperties& cached)
    {
        auto parameter = KivoTest::makeTestParameter(set->addMetaParameter(sampleDefinition(id)), 1);
        parameter->setParameterSet(set);
        set->add(parameter);
        // Sending the roles as a data change is what fills the cache, so this has to come before a
        // test passes the node to a hook that reads the name from it.
        parameter->emitDataChanged(cached);
        return std::make_shared<TreeNodeSource>(tree, parameter);
    }

    // Shared ownership lets the set and the tree be handed to parameters and nodes while the
    // fixture keeps its own reference. The table and its node stay null until the constructor body
    // assigns them.
    std::shared_ptr<KivoTest::TestParameterSet> set = std::make_shared<KivoTest::TestParameterSet>();
    std::shared_ptr<Kivo::TreeSource> tree = std::make_shared<Kivo::TreeSource>();
    std::shared_ptr<Kivo::Parameter_Blob_UserProfileTable> table;
    std::shared_ptr<TreeNodeSource> tableNode;
};

} // namespace

TEST_F(GroupUpdateHooks, FunctionsGroupTakesItsStateFromTheFirstFailedRuleOnly)
{
    // Whether a rule shows on the group depends on its id and on whether it names a profile: 25
    // counts with an empty profile list, 26 and 27 with a named one. In the last case rule 40
    // stands in front of rule 26 naming profile 1; only the front is read, so the result is a
    // default Validation although rule 26 alone would show.
    const struct
    {
        const char* name;
        std::vector<ValidationRuleResult> failed;
        Validation expected;
    } cases[] = {
        {"nothing failed", {}, Validation()},
        {"no active occupant profile", {rule(25, {})}, failedWith(25)},
        {"rule 25 naming a profile", {rule(25, {3})}, Validation()},
        {"first profile without one to three drive functions", {rule(26, {1})}, failedWith(26)},
        {"rule 26 naming nothing", {rule(26, {})}, Validation()},
        {"second profile without a seating function", {rule(27, {2})}, failedWith(27)},
        {"another rule", {rule(40, {1})}, Validation()},
        {"a later failed rule is not looked at", {rule(40, {}), rule(26, {1})}, Validation()},
    };
    const auto functions = group({{Role::Name, QStringLiteral("Functions")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->setFailedRules(c.failed);
        // The hook is called without the tree, so this compares the changes it returns, not the
        // state of the group afterwards.
        EXPECT_EQ(Kivo::functionsGroupHook(tableNode.get(), functions.get(), validationReported),
                  validationChanges(c.expected));
    }
}

TEST_F(GroupUpdateHooks, EntityGroupsReadTheirIdListOfTheFirstFailedRule)
{
    // The entry has id 3, and every case turns on whether the list read by the hook holds a 3.
    // With rule 31 and function ids {3} the hook of 0x80002D gives rule 31; with {4} it gives a
    // valid state.
    const auto profile3 = entity(3);
    const struct
    {
        const char* name;
        // The hooks of 0x80002D, 0x80002E and 0x800031 look at the function ids and that of
        // 0x800032 at the profile ids, while 0x800035 and 0x800037 ignore both lists.
        uint32_t nameId; // picks the hook
        std::vector<ValidationRuleResult> failed;
        Validation expected;
    } cases[] = {
        {"functionIds names the entry", 0x80002D, {rule(31, {}, {3})}, failedWith(31)},
        {"functionIds names another entry", 0x80002D, {rule(31, {}, {4})}, Validation()},
        {"only a later rule names it", 0x80002E, {rule(31, {}, {4}), rule(32, {}, {3})}, Validation()},
        {"profileIds does not count for this hook", 0x800031, {rule(31, {3}, {})}, Validation()},
        {"profileIds names it", 0x800032, {rule(33, {3}, {})}, failedWith(33)},
        {"functionIds does not count for 0x800032", 0x800032, {rule(33, {}, {3})}, Validation()},
        {"always valid, even when named", 0x800035, {rule(33, {3}, {3})}, Validation()},
        {"always valid (0x800037)", 0x800037, {rule(33, {3}, {3})}, Validation()},
        {"nothing failed", 0x800033, {}, Validation()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->setFailedRules(c.failed);
        const Kivo::GroupUpdateHook hook = Kivo::entryGroupHook(c.nameId);
        // An unknown id yields an empty hook, which must not be called, so the test stops here
        // instead of going on.
        ASSERT_TRUE(hook);
        EXPECT_EQ(hook(tableNode.get(), profile3.get(), validationReported), validationChanges(c.expected));
    }
}

TEST_F(GroupUpdateHooks, EntityValidationOfAGroupThatIsNoEntityIsNotRecoverable)
{
    // Both lists are filled, so a hook reading either one finds a failed rule. The result below
    // therefore comes from the kind of the group and not from an empty list.
    table->setFailedRules({rule(31, {3}, {3})});
    const auto plain = group();
    // This state carries rule id 0 instead of 31: the failed rule is not passed on when the group
    // has no entry id to compare.
    const Validation notRecoverable(Enums::ValidationStatus_NotRecoverable, 0);
    EXPECT_EQ(Kivo::entryGroupHook(0x80002D)(tableNode.get(), plain.get(), validationReported),
              validationChanges(notRecoverable));
    EXPECT_EQ(Kivo::entryGroupHook(0x800032)(tableNode.get(), plain.get(), validationReported),
              validationChanges(notRecoverable));
    // The always valid hook does not need an entry, so a plain group gets the ordinary valid state
    // from it.
    EXPECT_EQ(Kivo::entryGroupHook(0x800035)(tableNode.get(), plain.get(), validationReported),
              validationChanges(Validation()));
}

TEST_F(GroupUpdateHooks, ValidationIsReportedEvenWhenTheGroupShowsItAlready)
{
    // The entry already shows exactly what the hook will return. Name and icon hooks return
    // nothing in that situation, but validation hooks return both roles again.
    const auto shown = entity(3, validationChanges(Validation()));
    EXPECT_EQ(Kivo::entryGroupHook(0x80002D)(tableNode.get(), shown.get(), validationReported),
              validationChanges(Validation()));
}

TEST_F(GroupUpdateHooks, ChangesThatAreNotATableValidationChangeNothing)
{
    // This rule names entry 3, so a hook that evaluated the table would return two roles. Even a
    // valid state is returned as two roles, which makes an empty result proof that no evaluation
    // took place.
    table->setFailedRules({rule(31, {}, {3})});
    const auto profile3 = entity(3);
    const Kivo::GroupUpdateHook hook = Kivo::entryGroupHook(0x80002D);
    // Only a ValidationStatus change of the table counts.
    EXPECT_TRUE(hook(tableNode.get(), profile3.get(), {{Role::DisplayValue, 1}}).empty());
    EXPECT_TRUE(Kivo::functionsGroupHook(tableNode.get(), profile3.get(), {{Role::DisplayValue, 1}}).empty());
    // A parameter of the table's id that is not the table kind.
    auto impostorSet = std::make_shared<KivoTest::TestParameterSet>();
    // It has the same base id and prefix as the real table and differs in kind, so matching the id
    // alone is not enough for a hook. It gets a set of its own because the fixture's set already
    // holds the table under that id.
    auto impostor = KivoTest::makeTestParameter(impostorSet->addMetaParameter(sampleDefinition(0x80002A)), 1);
    const auto impostorNode = std::make_shared<TreeNodeSource>(tree, impostor);
    EXPECT_TRUE(hook(impostorNode.get(), profile3.get(), validationReported).empty());
    EXPECT_TRUE(Kivo::functionsGroupHook(impostorNode.get(), profile3.get(), validationReported).empty());
    // Nodes of the wrong kinds: a group as the changed node, a parameter node as the group.
    EXPECT_TRUE(hook(profile3.get(), profile3.get(), validationReported).empty());
    EXPECT_TRUE(hook(tableNode.get(), tableNode.get(), validationReported).empty());
    EXPECT_TRUE(Kivo::functionsGroupHook(profile3.get(), profile3.get(), validationReported).empty());
    // A hook without a validation function.
    EXPECT_TRUE(Kivo::groupValidationHook(0x80002D, {})(tableNode.get(), profile3.get(), validationReported).empty());
    // A watched id of no entry group.
    EXPECT_FALSE(Kivo::entryGroupHook(0x800030));
}

TEST_F(GroupUpdateHooks, GroupNameFollowsTheNameParameter)
{
    // Both roles are filled, and the display value wins over the placeholder.
    const auto named = parameterNode(0x80002D, {{Role::DisplayValue, QStringLiteral("Indoor")},
                                                {Role::PlaceHolderValue, QStringLiteral("Profile")}});
    const auto unnamed =
        parameterNode(0x80002E, {{Role::DisplayValue, QString()}, {Role::PlaceHolderValue, QStringLiteral("Profile")}});
    const auto profile = entity(3, {{Role::Name, QStringLiteral("Old")}});
    const auto already = entity(3, {{Role::Name, QStringLiteral("Indoor")}});
    // The change only tells which role moved; the name itself is read from the cache of the
    // parameter node. In the placeholder check below the change carries an empty string, yet the
    // group gets "Profile", the cached placeholder.
    const ParameterProperties displayChange{{Role::DisplayValue, QStringLiteral("Indoor")}};

    EXPECT_EQ(Kivo::entryGroupHook(0x80002D)(named.get(), profile.get(), displayChange),
              (ParameterProperties{{Role::Name, QStringLiteral("Indoor")}}));
    // The group already shows "Indoor", so there is no change to return. In the next check the
    // role is Dirty, which does not bear on the name.
    EXPECT_TRUE(Kivo::entryGroupHook(0x80002D)(named.get(), already.get(), displayChange).empty());
    EXPECT_TRUE(Kivo::entryGroupHook(0x80002D)(named.get(), profile.get(), {{Role::Dirty, true}}).empty());
    // An empty name shows the placeholder.
    EXPECT_EQ(Kivo::entryGroupHook(0x80002E)(unnamed.get(), profile.get(), {{Role::PlaceHolderValue, QString()}}),
              (ParameterProperties{{Role::Name, QStringLiteral("Profile")}}));
    // A name parameter the hook does not watch.
    EXPECT_TRUE(Kivo::entryGroupHook(0x80002D)(unnamed.get(), profile.get(), displayChange).empty());
}

TEST_F(GroupUpdateHooks, SeatingGroupsTakeTheIconOfTheirMotionParameter)
{
    // Nothing is cached on this node, so the icon expected below can only come from the change
    // passed to the hook. The name works the other way round and is read from the cache.
    const auto motion = parameterNode(744, {});
    const auto function = parameterNode(1100, {});
    const auto name = parameterNode(0x80002B, {{Role::DisplayValue, QStringLiteral("Tilt")},
                                               {Role::PlaceHolderValue, QString()}});
    const auto seating = entity(5, {{Role::IconSource, QStringLiteral("recline")}});
    // One hook serves several watched parameters and decides by the changed node: parameter 744
    // gives an icon, parameter 0x80002B gives a name.
    const Kivo::GroupUpdateHook motionHook = Kivo::entryGroupHook(0x80002B);

    EXPECT_EQ(motionHook(motion.get(), seating.get(), {{Role::IconSource, QStringLiteral("tilt")}}),
              (ParameterProperties{{Role::IconSource, QStringLiteral("tilt")}}));
    EXPECT_TRUE(motionHook(motion.get(), seating.get(), {{Role::IconSource, QStringLiteral("recline")}}).empty());
    // A display value of the motion parameter must not end up as the group's name; only its icon
    // role counts.
    EXPECT_TRUE(motionHook(motion.get(), seating.get(), {{Role::DisplayValue, 3}}).empty());
    EXPECT_EQ(motionHook(name.get(), seating.get(), {{Role::DisplayValue, QStringLiteral("Tilt")}}),
              (ParameterProperties{{Role::Name, QStringLiteral("Tilt")}}));
    // 1100 is the icon of the other pair only.
    EXPECT_TRUE(motionHook(function.get(), seating.get(), {{Role::IconSource, QStringLiteral("tilt")}}).empty());
    EXPECT_EQ(Kivo::entryGroupHook(0x800036)(function.get(), seating.get(), {{Role::IconSource, QStringLiteral("up")}}),
              (ParameterProperties{{Role::IconSource, QStringLiteral("up")}}));
}

TEST_F(GroupUpdateHooks, ParameterNodeWithoutItsParameterIsFailFast)
{
    // The node is of the parameter kind but holds a null parameter. Unlike a node of the wrong
    // kind, which gives an empty result, this state throws.
    const auto empty = std::make_shared<TreeNodeSource>(tree, std::shared_ptr<Kivo::Parameter>());
    const auto profile = entity(3);
    EXPECT_THROW(Kivo::entryGroupHook(0x80002D)(empty.get(), profile.get(), validationReported), Kivo::FailFast);
    EXPECT_THROW(Kivo::functionsGroupHook(empty.get(), profile.get(), validationReported), Kivo::FailFast);
}

TEST_F(GroupUpdateHooks, HookedGroupsFollowTheTableThroughTheTree)
{
    TreeNodeSource* root = tree->createRoot();
    const auto functions = group({{Role::Name, QStringLiteral("Functions")}});
    const auto profile3 = entity(3);
    root->appendChild(tableNode);
    root->appendChild(functions);
    functions->appendChild(profile3);
    // One rule serves both groups: it names profile 1, which the functions group needs for rule
    // 26, and function id 3, which the entry finds in its list. It has to be in place before the
    // hooks are attached, because attaching evaluates them at once.
    table->setFailedRules({rule(26, {1}, {3})});
    // Attached while the tree is built: evaluated once, applied unannounced.
    tree->attachPropertyHook(functions.get(), {tableNode.get()}, Kivo::functionsGroupHook);
    tree->attachPropertyHook(profile3.get(), {tableNode.get()}, Kivo::entryGroupHook(0x80002D));
    EXPECT_FALSE(functions->data()->properties().at(Role::Valid).toBool());
    EXPECT_EQ(profile3->data()->properties().at(Role::ValidationStatus), failedWith(26).toVariant());

    // Recording starts after the hooks are attached, so the events counted below come only from
    // the table's later change.
    KivoTest::TreeEvents events(*tree);
    table->setFailedRules({});
    // The new rules must be stored before this call, since the hooks run in response to it and
    // read the table then.
    table->emitDataChanged(validationReported);
    // One change of the table gives three events: the table itself, then the functions group, then
    // the entry. The count is asserted because the elements are indexed below.
    ASSERT_EQ(events.changed.size(), 3u);
    EXPECT_EQ(events.changed[0].node, tableNode->uid());
    EXPECT_EQ(events.changed[1].node, functions->uid());
    EXPECT_EQ(events.changed[1].changes, validationChanges(Validation()));
    EXPECT_EQ(events.changed[2].node, profile3->uid());
    EXPECT_EQ(events.changed[2].changes, validationChanges(Validation()));
    EXPECT_TRUE(functions->data()->properties().at(Role::Valid).toBool());
    EXPECT_TRUE(profile3->data()->properties().at(Role::Valid).toBool());
}

TEST_F(GroupUpdateHooks, GroupsShowTheFirstIssueOfTheUserProfileValidation)
{
    namespace CV = Kivo::ConfigurationValidation;
    // The issues of a validation, as the table keeps them.
    const auto issuesOf = [this](const CV::Profiles& profiles) {
        // Results without an issue are left out. The hooks look only at the front of the list, so
        // a result without an issue standing there would hide the first real one.
        CV::ValidationRuleResults issues;
        for (const ValidationRuleResult& result : CV::validateUserProfiles(profiles, *set))
            if (result.hasIssue)
                issues.push_back(result);
        return issues;
    };
    // The validation gets its navigation table through the set, so this must be assigned before
    // issuesOf is called.
    set->table = KivoTest::flexibleTable();
    const auto functions = group({{Role::Name, QStringLiteral("Functions")}});
    const auto profile3 = entity(3);

    // Only an attendant profile: rule 25 names nothing, so the functions group shows it.
    table->setFailedRules(issuesOf({KivoTest::profile(255)}));
    // front() on an empty vector is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(table->failedRules().empty());
    EXPECT_EQ(table->failedRules().front().ruleId, CV::ContainsAnActiveOccupantProfile);
    EXPECT_EQ(Kivo::functionsGroupHook(tableNode.get(), functions.get(), validationReported),
              validationChanges(failedWith(25)));
    // Rule 25 has no ids in its lists, so entry 3 does not find itself and stays valid.
    EXPECT_EQ(Kivo::entryGroupHook(0x800032)(tableNode.get(), profile3.get(), validationReported),
              validationChanges(Validation()));

    // An empty occupant profile 3: rule 34 names it.
    table->setFailedRules(issuesOf({KivoTest::profile(3)}));
    // Profile 3 is enabled, so rule 25 has no issue and rule 34 comes first. The functions group
    // does not take that rule, and only the entry shows it.
    EXPECT_EQ(Kivo::functionsGroupHook(tableNode.get(), functions.get(), validationReported),
              validationChanges(Validation()));
    EXPECT_EQ(Kivo::entryGroupHook(0x800032)(tableNode.get(), profile3.get(), validationReported),
              validationChanges(failedWith(34)));
}
