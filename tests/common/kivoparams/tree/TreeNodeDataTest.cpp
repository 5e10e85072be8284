#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

using Kivo::ParameterProperties;
using Kivo::ParameterPropertyRole;
using KivoTest::makeTestParameter;
using KivoTest::sampleDefinition;
using KivoTest::TestParameterSet;

namespace {

using Role = ParameterPropertyRole;

} // namespace

TEST(TreeNodeData, ParameterNodeShowsFortySevenRolesOfItsParameter)
{
    TestParameterSet set;
    auto parameter = makeTestParameter(set.addMetaParameter(sampleDefinition(1000)), 2);
    const Kivo::TreeNodeData_Parameter node(parameter);
    // Before any value most cached roles are invalid; the count stays.
    EXPECT_EQ(node.properties().size(), 47u);

    parameter->setValue(7);
    const ParameterProperties shown = node.properties();
    EXPECT_EQ(shown.size(), 47u);
    EXPECT_EQ(node.uid(), 33555432);
    EXPECT_EQ(node.displayType(), CommonDefs::TreeNodeDisplayType_Parameter);
    EXPECT_EQ(shown.at(Role::TreeDisplayType).toInt(), 14);
    EXPECT_EQ(shown.at(Role::ParameterQualifiedId).toUInt(), 33555432u);
    EXPECT_EQ(shown.at(Role::ParameterBaseId).toUInt(), 1000u);
    EXPECT_EQ(shown.at(Role::ParameterPrefix).toInt(), 2);
    EXPECT_EQ(shown.at(Role::DisplayValue).toString(), QStringLiteral("item 7"));
    EXPECT_EQ(shown.at(Role::ValueRevision).toUInt(), 1u);
    EXPECT_EQ(shown.at(Role::ValidChildren).toInt(), 0);
    EXPECT_TRUE(shown.at(Role::Dirty).toBool());
    EXPECT_FALSE(shown.at(Role::MaxValue).isValid());
    // Those are the node's or the mirror's, never the parameter's.
    for (Role never : {Role::Identifier, Role::IsDefaultIndex, Role::TreeUID, Role::IsAccessLevelCompliant,
                       Role::HasHeaderIcon, Role::SearchResult}) {
        SCOPED_TRACE(int(never));
        EXPECT_EQ(shown.count(never), 0u);
    }

    // A parameter's properties change only through the parameter.
    Kivo::TreeNodeData_Parameter writable(parameter);
    writable.applyProperties({{Role::DisplayValue, QStringLiteral("other")}, {Role::Identifier, 5}});
    EXPECT_EQ(writable.properties(), shown);
}

TEST(TreeNodeData, GroupsStartWithTheirTenRolesAndPageIcons)
{
    const struct
    {
        const char* name;
        int32_t displayType;
        int32_t identifier;
        QString expectedIcon;
        QVariant expectedLevel;
        QVariant expectedHidden;
    } cases[] = {
        {"home menu", CommonDefs::TreeNodeDisplayType_Menu, 461901, "nav-home", QVariant(), QVariant()},
        {"modules menu", CommonDefs::TreeNodeDisplayType_Menu, 2, "nav-module", QVariant(), QVariant()},
        {"menu of no page", CommonDefs::TreeNodeDisplayType_Menu, 623861, "given", QVariant(), QVariant()},
        {"section with the home id", CommonDefs::TreeNodeDisplayType_Section, 461901, "given", QVariant(), QVariant()},
        {"custom type of a page", CommonDefs::TreeNodeDisplayType_CustomType, 3, "nav-chair-log", 0, false},
        {"custom type of no page", CommonDefs::TreeNodeDisplayType_CustomType, 7, "given", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Kivo::TreeNodeData_Group group(c.displayType, QStringLiteral("Name"), c.identifier,
                                             QStringLiteral("given"), true);
        const ParameterProperties shown = group.properties();
        EXPECT_EQ(shown.size(), 10u);
        EXPECT_EQ(shown.at(Role::IconSource).toString(), c.expectedIcon);
        EXPECT_EQ(shown.at(Role::VisibleAccessLevel), c.expectedLevel);
        EXPECT_EQ(shown.at(Role::Hidden), c.expectedHidden);
        EXPECT_EQ(shown.at(Role::TreeDisplayType).toInt(), c.displayType);
        EXPECT_EQ(shown.at(Role::Identifier).toInt(), c.identifier);
        EXPECT_EQ(shown.at(Role::ValidChildren).toInt(), 0);
        EXPECT_EQ(shown.at(Role::ValidationStatus), Kivo::Validation().toVariant());
        EXPECT_TRUE(shown.at(Role::HasHeaderIcon).toBool());
        EXPECT_TRUE(shown.at(Role::Valid).toBool());
        EXPECT_EQ(group.name(), QStringLiteral("Name"));
        EXPECT_EQ(group.uid(), c.identifier);
    }
    EXPECT_EQ(Kivo::navigationPageIds().size(), 14);
    EXPECT_EQ(Kivo::navigationPageIds().value(455251), QStringLiteral("hvr-parameters"));
}

TEST(TreeNodeData, GroupsReportAndApplyOnlyChangedRoles)
{
    Kivo::TreeNodeData_Group group(CommonDefs::TreeNodeDisplayType_Menu, QStringLiteral("Home"), 461901, QString(),
                                   false);
    EXPECT_TRUE(group.changedProperties({{Role::Name, QStringLiteral("Home")}, {Role::Valid, true}}).empty());
    const ParameterProperties changed = group.changedProperties(
        {{Role::Name, QStringLiteral("Start")}, {Role::Valid, true}, {Role::SearchResult, 1}});
    EXPECT_EQ(changed, (ParameterProperties{{Role::Name, QStringLiteral("Start")}, {Role::SearchResult, 1}}));
    group.applyProperties(changed);
    EXPECT_EQ(group.name(), QStringLiteral("Start"));
    EXPECT_EQ(group.property(Role::SearchResult).toInt(), 1);
    EXPECT_FALSE(group.property(Role::Units).isValid());
    EXPECT_EQ(group.properties().size(), 11u);
    EXPECT_FALSE(group.isFunction());
    group.applyProperties({{Role::Identifier, QVariant()}});
    EXPECT_EQ(group.uid(), 0);
}

TEST(TreeNodeData, NavigationEntitiesTakeTheirKindFromTheMetaProfile)
{
    const struct
    {
        int32_t metaProfile;
        int32_t displayType;
        bool headerIcon;
        bool isFunction;
    } cases[] = {
        {857440, CommonDefs::TreeNodeDisplayType_Profile, true, false},
        {455241, CommonDefs::TreeNodeDisplayType_Function, false, true},
        {412550, CommonDefs::TreeNodeDisplayType_Function, false, true},
        {946445, CommonDefs::TreeNodeDisplayType_Function, false, true},
        {971423, CommonDefs::TreeNodeDisplayType_Function, false, true},
        {993777, CommonDefs::TreeNodeDisplayType_Function, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metaProfile);
        const Kivo::TreeNodeData_NavEntity entity(c.metaProfile, QStringLiteral("Entry"), 9, QStringLiteral("icon"));
        EXPECT_EQ(entity.displayType(), c.displayType);
        EXPECT_EQ(entity.property(Role::HasHeaderIcon).toBool(), c.headerIcon);
        EXPECT_EQ(entity.isFunction(), c.isFunction);
        EXPECT_EQ(entity.uid(), c.metaProfile);
        EXPECT_EQ(entity.entityId(), 9);
        EXPECT_EQ(entity.property(Role::IconSource).toString(), QStringLiteral("icon"));
    }
    for (int32_t other : {0, 461901, 2, 623861}) {
        SCOPED_TRACE(other);
        EXPECT_THROW(Kivo::TreeNodeData_NavEntity(other, QString(), 1, QString()), Kivo::FailFast);
        EXPECT_FALSE(Kivo::isNavEntityMetaProfile(other));
    }
}
