#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

using Kivo::ParameterPropertyRole;
using KivoTest::makeTestParameter;
using KivoTest::sampleDefinition;
using KivoTest::TestParameterSet;

TEST(TreeNodeData, ParameterNodeShowsFortySevenRolesOfItsParameter)
{
    TestParameterSet set;
    auto parameter = makeTestParameter(set.addMetaParameter(sampleDefinition(1000)), 2);
    parameter->setValue(7);
    const Kivo::TreeNodeData_Parameter node(parameter);
    const Kivo::ParameterProperties shown = node.properties();
    EXPECT_EQ(shown.size(), 47u);
    EXPECT_EQ(node.uid(), 33555432);
    EXPECT_EQ(node.displayType(), CommonDefs::TreeNodeDisplayType_Parameter);
    EXPECT_EQ(shown.at(ParameterPropertyRole::ParameterQualifiedId).toUInt(), 33555432u);
    EXPECT_EQ(shown.at(ParameterPropertyRole::ParameterPrefix).toInt(), 2);
    EXPECT_EQ(shown.at(ParameterPropertyRole::DisplayValue).toString(), QStringLiteral("item 7"));
    EXPECT_EQ(shown.at(ParameterPropertyRole::ValueRevision).toUInt(), 1u);
    EXPECT_TRUE(shown.at(ParameterPropertyRole::Dirty).toBool());
    EXPECT_FALSE(shown.at(ParameterPropertyRole::MaxValue).isValid());
    EXPECT_EQ(shown.count(ParameterPropertyRole::Identifier), 0u);
    EXPECT_EQ(shown.count(ParameterPropertyRole::TreeUID), 0u);
}

TEST(TreeNodeData, GroupsReportOnlyChangedRoles)
{
    Kivo::TreeNodeData_Group group(CommonDefs::TreeNodeDisplayType_Menu,
                                   {{ParameterPropertyRole::Name, QStringLiteral("Home")},
                                    {ParameterPropertyRole::Identifier, 461901}});
    EXPECT_EQ(group.uid(), 461901);
    EXPECT_EQ(group.name(), QStringLiteral("Home"));
    EXPECT_TRUE(group.changedProperties({{ParameterPropertyRole::Name, QStringLiteral("Home")}}).empty());
    const auto changed = group.changedProperties(
        {{ParameterPropertyRole::Name, QStringLiteral("Start")}, {ParameterPropertyRole::Valid, true}});
    EXPECT_EQ(changed.size(), 2u);
    group.applyProperties(changed);
    EXPECT_EQ(group.name(), QStringLiteral("Start"));
    EXPECT_FALSE(group.isFunction());

    const Kivo::TreeNodeData_NavEntity function(CommonDefs::TreeNodeDisplayType_Function,
                                                {{ParameterPropertyRole::Identifier, 455241}}, 9);
    EXPECT_TRUE(function.isFunction());
    EXPECT_EQ(function.entityId(), 9);
}

TEST(TreeNodeSource, UidsAreNeverReusedAndNodesLeaveTheIndex)
{
    auto tree = std::make_shared<Kivo::TreeSource>();
    Kivo::TreeNodeSource::UID first = 0;
    {
        Kivo::TreeNodeSource node(tree);
        first = node.uid();
        EXPECT_GE(first, 2u);
        EXPECT_EQ(tree->findNode(first), &node);
    }
    EXPECT_EQ(tree->findNode(first), nullptr);
    Kivo::TreeNodeSource detached(nullptr);
    EXPECT_EQ(detached.uid(), first + 1);
    EXPECT_EQ(detached.parameter(), nullptr);
    EXPECT_THROW(detached.evaluatePropertyHook(nullptr, {}), Kivo::FailFast);
    EXPECT_TRUE(detached.evaluatePropertyHook(&detached, {}).empty());
    detached.setPropertyHook([](const Kivo::TreeNodeSource*, const Kivo::TreeNodeSource*,
                                const Kivo::ParameterProperties& changes) { return changes; });
    const Kivo::ParameterProperties changes{{ParameterPropertyRole::Hidden, true}};
    EXPECT_EQ(detached.evaluatePropertyHook(&detached, changes), changes);
}
