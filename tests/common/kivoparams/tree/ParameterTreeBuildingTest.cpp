#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/tree/ParameterTreeBuilding.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/tree/TreeTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Kivo::ParameterPropertyRole;
using Kivo::TreeNodeSource;
using Parameters = std::vector<std::shared_ptr<Kivo::Parameter>>;

constexpr int32_t home = CommonDefs::MetaProfileId_Home;
constexpr int32_t drive = CommonDefs::MetaProfileId_Drive_Function;
constexpr int32_t profiles = CommonDefs::MetaProfileId_Profiles;
constexpr int32_t positions = CommonDefs::MetaProfileId_Actuator_Positions;
constexpr int32_t motion = CommonDefs::MetaProfileId_Seating_Motion;

// A set with a user profile table, whose parameters carry the page and
// section a test gives them.
class TreeBuildSet : public KivoTest::TestParameterSet
{
public:
    Kivo::UserProfileTable_ParameterInterface* userProfileTable() const override { return &table; }

    mutable Kivo::UserProfileTable table;
};

struct Page
{
    int32_t profileId;
    int32_t sectionSortOrder = 1;
    QString sectionName = QStringLiteral("Section");
    int32_t sortOrder = 0;
};

class ParameterTreeBuilding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KivoTest::sampleQdx();
        tree = std::make_shared<Kivo::TreeSource>(std::weak_ptr<Kivo::ParameterSet_ParameterInterface>(set));
    }

    std::shared_ptr<Kivo::Parameter> parameter(uint32_t baseId, uint8_t prefix, const Page& page)
    {
        Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
        definition.id = baseId;
        definition.profileId = uint32_t(page.profileId);
        definition.profileName = QStringLiteral("Page %1").arg(page.profileId);
        definition.sectionSortOrder = page.sectionSortOrder;
        definition.sectionName = page.sectionName;
        definition.sortOrder = page.sortOrder;
        auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set->store(), definition);
        set->store().metaParameters.push_back(meta);
        std::shared_ptr<Kivo::Parameter> made = Kivo::createParameter(meta, prefix);
        made->setParameterSet(set);
        return made;
    }

    std::vector<int32_t> menuIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& child : tree->root()->children())
            ids.push_back(child->data()->uid());
        return ids;
    }

    // The nodes recorded as deriving from the watched node.
    std::vector<KivoTest::UID> dependantsOf(const TreeNodeSource* watched) const
    {
        for (const Kivo::TreeSource::Dependency& record : tree->dependencies())
            if (record.watched == watched->uid())
                return record.dependants;
        return {};
    }

    static QVariant role(const TreeNodeSource* node, ParameterPropertyRole which)
    {
        const Kivo::ParameterProperties properties = node->data()->properties();
        const auto found = properties.find(which);
        return found != properties.end() ? found->second : QVariant();
    }

    std::shared_ptr<TreeBuildSet> set = std::make_shared<TreeBuildSet>();
    std::shared_ptr<Kivo::TreeSource> tree;
    Kivo::ParameterTreeBuilding builder{&KivoTest::sampleQdx()};
};

Kivo::UserProfileTable::Function function(uint8_t id, uint8_t purpose, uint8_t prefix)
{
    Kivo::UserProfileTable::Function made;
    made.id = id;
    made.purpose = purpose;
    made.prefix = prefix;
    return made;
}

} // namespace

TEST_F(ParameterTreeBuilding, AnEmptyBuildHasTheFallbackHomeAndTheChairLog)
{
    ASSERT_TRUE(builder.build(*tree, {}));
    ASSERT_EQ(menuIds(), (std::vector<int32_t>{home, CommonDefs::MetaProfileId_Custom_ChairLogs}));
    const TreeNodeSource* fallback = tree->root()->children().front().get();
    EXPECT_EQ(fallback->data()->displayType(), CommonDefs::TreeNodeDisplayType_CustomType);
    EXPECT_EQ(role(fallback, ParameterPropertyRole::Name).toString(), qtTrId("gui.menu_name.home"));
    EXPECT_TRUE(role(fallback, ParameterPropertyRole::HasHeaderIcon).toBool());
    EXPECT_EQ(fallback->childCount(), 0u);

    // The other family's system name at prefix 1 moves the fallback home.
    ASSERT_TRUE(builder.build(*tree, {parameter(0x3FF080, 1, {CommonDefs::MetaProfileId_Lighting})}));
    EXPECT_TRUE(tree->topLevelMenu(CommonDefs::MetaProfileId_Zephra_Home));
    EXPECT_FALSE(tree->topLevelMenu(home));

    // Home parameters make the home menu; no fallback then.
    ASSERT_TRUE(builder.build(*tree, {parameter(20, 1, {home})}));
    EXPECT_EQ(menuIds(), (std::vector<int32_t>{home, CommonDefs::MetaProfileId_Custom_ChairLogs}));
    EXPECT_FALSE(role(tree->root()->children().front().get(), ParameterPropertyRole::HasHeaderIcon).toBool());

    Kivo::TreeSource unowned;
    EXPECT_THROW(builder.build(unowned, {}), std::bad_weak_ptr);
}

TEST_F(ParameterTreeBuilding, MenusFollowTheSortOrderWithTiesByIdentifier)
{
    // 2100001 and 2100002 share sort order 23; 4242 and 4243 have none and
    // go after every menu with one. Ties by id.
    const Parameters parameters{parameter(30, 1, {4243}), parameter(31, 1, {4242}), parameter(34, 1, {2100002}),
                                parameter(35, 1, {2100001}), parameter(32, 1, {CommonDefs::MetaProfileId_Lighting}),
                                parameter(33, 1, {home})};
    const std::vector<int32_t> expected{home, CommonDefs::MetaProfileId_Custom_ChairLogs,
                                        CommonDefs::MetaProfileId_Lighting, 2100001, 2100002, 4242, 4243};
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(builder.build(*tree, parameters));
        ASSERT_EQ(menuIds(), expected) << "run " << run;
    }
}

TEST_F(ParameterTreeBuilding, SectionsBySortOrderNamedAfterTheirFirstParameter)
{
    const int32_t lighting = CommonDefs::MetaProfileId_Lighting;
    ASSERT_TRUE(builder.build(*tree, {parameter(40, 1, {lighting, 2, QStringLiteral("Later"), 2}),
                                      parameter(41, 1, {lighting, 1, QStringLiteral("First"), 5}),
                                      parameter(42, 1, {lighting, 1, QStringLiteral("Other name"), 1})}));
    const TreeNodeSource* menu = tree->topLevelMenu(lighting);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->childCount(), 2u);
    const TreeNodeSource* shared = menu->children()[0].get();
    EXPECT_EQ(role(shared, ParameterPropertyRole::Name).toString(), QStringLiteral("First"));
    ASSERT_EQ(shared->childCount(), 2u);
    EXPECT_EQ(shared->children()[0]->parameter()->pid().baseId(), 42u); // display order inside
    EXPECT_EQ(role(menu->children()[1].get(), ParameterPropertyRole::Name).toString(), QStringLiteral("Later"));
}

TEST_F(ParameterTreeBuilding, ProfilesAndFunctionsFromTheTableOnly)
{
    set->table.insertProfile(0, {1, 0, {function(7, 0, 1)}});
    set->table.insertProfile(1, {254, 0, {function(8, 0, 2)}});
    set->table.insertProfile(2, {255, 0, {}});
    const auto table = parameter(0x80002A, 1, {home});
    ASSERT_TRUE(builder.build(*tree, {table, parameter(50, 1, {drive}), parameter(50, 2, {drive}),
                                      parameter(50, 9, {drive}), parameter(51, 1, {profiles}),
                                      parameter(51, 77, {profiles}), parameter(0x800032, 1, {profiles}),
                                      parameter(0x80002D, 1, {drive})}));
    const TreeNodeSource* functions = tree->topLevelMenu(CommonDefs::MetaProfileId_Custom_Functions);
    ASSERT_TRUE(functions);
    ASSERT_EQ(functions->childCount(), 3u);
    const TreeNodeSource* first = functions->children()[0].get();
    ASSERT_EQ(first->childCount(), 3u); // its own parameters, then its function
    EXPECT_EQ(first->children()[0]->parameter()->pid(), Kivo::PId(51, 1, false));
    const TreeNodeSource* firstFunction = first->children()[2].get();
    EXPECT_EQ(role(firstFunction, ParameterPropertyRole::IconSource).toString(), QString());
    // Each watches its name parameter; the functions menu is installed, not evaluated.
    EXPECT_TRUE(first->hasPropertyHook());
    EXPECT_TRUE(firstFunction->hasPropertyHook());
    EXPECT_TRUE(functions->hasPropertyHook());

    // Icons by prefix; the template profile is kept to developers.
    const std::vector<QString> icons{QStringLiteral("i-profile"), QString(), QStringLiteral("i-profile-attendant")};
    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ(role(functions->children()[i].get(), ParameterPropertyRole::IconSource).toString(), icons[i]) << i;
    const TreeNodeSource* templateProfile = functions->children()[1].get();
    EXPECT_EQ(role(templateProfile, ParameterPropertyRole::VisibleAccessLevel).toInt(), 32768);
    EXPECT_EQ(role(templateProfile->children()[0].get(), ParameterPropertyRole::VisibleAccessLevel).toInt(), 32768);
    EXPECT_FALSE(templateProfile->hasPropertyHook());

    // Parameters of prefix 9 (no function) and 77 (no profile) are nowhere.
    std::vector<std::shared_ptr<Kivo::Parameter>> placed;
    tree->root()->parameters(placed);
    EXPECT_EQ(placed.size(), 6u);

    // The table re-evaluates the menu, then each profile followed by its functions.
    const TreeNodeSource* tableNode = TreeNodeSource::find(tree->root(), 0x80002A, false);
    ASSERT_TRUE(tableNode);
    const std::vector<KivoTest::UID> order{functions->uid(), first->uid(), firstFunction->uid(),
                                           templateProfile->uid(), templateProfile->children()[0]->uid(),
                                           functions->children()[2]->uid()};
    EXPECT_EQ(dependantsOf(tableNode), order);
}

TEST_F(ParameterTreeBuilding, TheTemplateProfileShowsOnlyWithTheSettingAtDeveloperLevel)
{
    set->table.insertProfile(0, {254, 0, {}});
    QSettings().setValue(QStringLiteral("ShowFunctionTemplateProfile"), true);
    struct Case
    {
        bool developer;
        int visibleLevel;
    };
    for (const Case& c : {Case{false, 32768}, Case{true, 0}}) {
        Kivo::ParameterTreeBuilding levelled(&KivoTest::sampleQdx(), [&] { return c.developer; });
        ASSERT_TRUE(levelled.build(*tree, {parameter(50, 1, {drive})}));
        const TreeNodeSource* profile = TreeNodeSource::findNavEntity(tree->root(), 254, false);
        ASSERT_TRUE(profile);
        EXPECT_EQ(role(profile, ParameterPropertyRole::VisibleAccessLevel).toInt(), c.visibleLevel) << c.developer;
    }
    QSettings().remove(QStringLiteral("ShowFunctionTemplateProfile"));
}

TEST_F(ParameterTreeBuilding, AddChannelPlacesByPrefixAndAnnouncesOnce)
{
    ASSERT_TRUE(builder.build(*tree, {parameter(60, 1, {positions}), parameter(60, 5, {positions})}));
    TreeNodeSource* menu = tree->topLevelMenu(positions);
    ASSERT_TRUE(menu);
    KivoTest::TreeEvents events(*tree);

    // Prefix 3 between 1 and 5, although prefix 2 is missing.
    const KivoTest::UID added = builder.addChannel(*tree, CommonDefs::Position, {parameter(60, 3, {positions})});
    ASSERT_NE(added, 0u);
    ASSERT_EQ(menu->childCount(), 3u);
    EXPECT_EQ(menu->children()[1]->uid(), added);
    EXPECT_TRUE(role(menu->children()[1].get(), ParameterPropertyRole::HasHeaderIcon).toBool());
    ASSERT_EQ(events.added.size(), 1u);
    EXPECT_EQ(events.added[0].parent, menu->uid());
    EXPECT_EQ(events.added[0].position, 1u);

    // A channel whose menu is missing brings its menu.
    const KivoTest::UID channel = builder.addChannel(*tree, CommonDefs::Motion, {parameter(61, 2, {motion})});
    const TreeNodeSource* motionMenu = tree->topLevelMenu(motion);
    ASSERT_TRUE(motionMenu);
    EXPECT_EQ(motionMenu->children().front()->uid(), channel);
    EXPECT_LT(motionMenu->indexInParent(), menu->indexInParent()); // sort order 17 before 18
    ASSERT_EQ(events.added.size(), 2u);
    EXPECT_EQ(events.added[1].parent, tree->root()->uid());

    // A kind without a menu: nothing.
    EXPECT_EQ(builder.addChannel(*tree, CommonDefs::AddRemoveChannelType(4242), {parameter(60, 7, {positions})}), 0u);
    EXPECT_EQ(events.total(), 2u);
    EXPECT_FALSE(tree->batchInProgress());
}

TEST_F(ParameterTreeBuilding, InsertNodesAndInsertProfileFollowTheirAnchor)
{
    set->table.insertProfile(0, {1, 0, {function(7, 0, 1)}});
    ASSERT_TRUE(builder.build(*tree, {parameter(0x80002A, 1, {home}), parameter(50, 1, {drive}),
                                      parameter(51, 1, {profiles})}));
    TreeNodeSource* profile = TreeNodeSource::findNavEntity(tree->root(), 1, false);
    ASSERT_TRUE(profile);
    KivoTest::TreeEvents events(*tree);

    // Kind 0: first in the profile; kind 1: right after the function.
    ASSERT_TRUE(builder.insertNodes(*tree, function(8, 0, 2), {parameter(50, 2, {drive})}, {1, 0}));
    EXPECT_EQ(TreeNodeSource::findNavEntity(tree->root(), 8, true)->indexInParent(), 0);
    ASSERT_TRUE(builder.insertNodes(*tree, function(9, 0, 3), {}, {7, 1}));
    const TreeNodeSource* after = TreeNodeSource::findNavEntity(tree->root(), 9, true);
    EXPECT_EQ(after->indexInParent(), TreeNodeSource::findNavEntity(tree->root(), 7, true)->indexInParent() + 1);
    const std::vector<KivoTest::UID> dependants = dependantsOf(TreeNodeSource::find(tree->root(), 0x80002A, false));
    EXPECT_NE(std::find(dependants.begin(), dependants.end(), after->uid()), dependants.end());

    // Profiles: first, or after their anchor; one with functions is ignored.
    ASSERT_TRUE(builder.insertProfile(*tree, {3, 0, {}}, {}, 0));
    ASSERT_TRUE(builder.insertProfile(*tree, {4, 0, {}}, {}, 1));
    const TreeNodeSource* functions = tree->topLevelMenu(CommonDefs::MetaProfileId_Custom_Functions);
    std::vector<int> order;
    for (const auto& child : functions->children())
        order.push_back(static_cast<const Kivo::TreeNodeData_NavEntity*>(child->data())->entityId());
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(events.added.size(), 4u);

    // Missing anchors and a profile with functions: nothing, announced nothing.
    const size_t indexed = tree->indexedNodeCount();
    EXPECT_FALSE(builder.insertNodes(*tree, function(10, 0, 4), {parameter(50, 4, {drive})}, {99, 0}));
    EXPECT_FALSE(builder.insertProfile(*tree, {5, 0, {}}, {}, 99));
    EXPECT_FALSE(builder.insertProfile(*tree, {6, 0, {function(11, 0, 5)}}, {}, 0));
    EXPECT_EQ(events.added.size(), 4u);
    EXPECT_EQ(tree->indexedNodeCount(), indexed);
}

TEST_F(ParameterTreeBuilding, ModulesFromTheCatalogueWithChannelNamedSections)
{
    const int32_t cio = CommonDefs::MetaProfileId_Control_Inputs_Outputs;
    const std::vector<KivoQDX::ModuleChannels> catalogue = KivoTest::sampleQdx().profiledModuleChannels();
    const auto listed = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& record) {
        return record.moduleDisplayNameId == 1105525 && record.moduleKey == 1;
    });
    ASSERT_NE(listed, catalogue.end());
    ASSERT_EQ(listed->channelNames.at({cio, 3}), QStringLiteral("Input/output 3"));

    // (cio, 200) is no module's channel: left out.
    ASSERT_TRUE(builder.build(*tree, {parameter(70, 3, {cio, 1, QStringLiteral("Inputs")}), parameter(71, 200, {cio})}));
    const TreeNodeSource* modules = tree->topLevelMenu(CommonDefs::MetaProfileId_Custom_Modules);
    ASSERT_TRUE(modules);
    const auto module = std::find_if(modules->children().begin(), modules->children().end(),
                                     [&](const auto& child) { return child->data()->uid() == listed->sortOrder; });
    ASSERT_NE(module, modules->children().end());
    EXPECT_EQ(role(module->get(), ParameterPropertyRole::Name).toString(), listed->moduleName);
    ASSERT_GE((*module)->childCount(), 1u);
    EXPECT_EQ(role((*module)->children()[0].get(), ParameterPropertyRole::Name).toString(),
              QStringLiteral("Input/output 3 - Inputs"));
    EXPECT_EQ(TreeNodeSource::find(tree->root(), 71, false), nullptr);

    // A module of an equal sort order goes after the one there.
    const size_t before = size_t(module - modules->children().begin());
    const KivoTest::UID added =
        builder.addChannel(*tree, CommonDefs::ZOR7xxModule, {parameter(72, 3, {cio})}, *listed);
    ASSERT_NE(added, 0u);
    EXPECT_EQ(modules->children()[before + 1]->uid(), added);
}

TEST_F(ParameterTreeBuilding, TheTreeSourceBuildsOverTheProgramMetadata)
{
    ASSERT_TRUE(tree->build({parameter(30, 1, {positions})}));
    EXPECT_EQ(menuIds(), (std::vector<int32_t>{home, CommonDefs::MetaProfileId_Custom_ChairLogs, positions}));
    EXPECT_NE(tree->addChannel(CommonDefs::Position, {parameter(30, 2, {positions})}, {}), 0u);
    EXPECT_EQ(tree->topLevelMenu(positions)->childCount(), 2u);
}

TEST_F(ParameterTreeBuilding, ChannelHeaderIconsByHowTheChannelCame)
{
    const int32_t trigger = CommonDefs::MetaProfileId_Trigger_Angle;
    struct Case
    {
        CommonDefs::AddRemoveChannelType type;
        int32_t menu;
        bool menuAtBuild;
        bool builtIcon; // the channel present at build
        bool addedIcon; // the channel addChannel brings
    };
    const Case cases[] = {
        {CommonDefs::TriggerAngle, trigger, true, false, true},
        {CommonDefs::TriggerAngle, trigger, false, false, false},
        {CommonDefs::Motion, motion, true, true, true},
        {CommonDefs::Motion, motion, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.menuAtBuild ? " into its menu" : " with a new menu"));
        Parameters present;
        if (c.menuAtBuild)
            present.push_back(parameter(80, 1, {c.menu}));
        ASSERT_TRUE(builder.build(*tree, present));
        if (c.menuAtBuild) {
            const TreeNodeSource* built = tree->topLevelMenu(c.menu)->children()[0].get();
            EXPECT_EQ(role(built, ParameterPropertyRole::HasHeaderIcon).toBool(), c.builtIcon);
        }
        const KivoTest::UID added = builder.addChannel(*tree, c.type, {parameter(80, 2, {c.menu})});
        ASSERT_TRUE(tree->nodeByUid(added));
        EXPECT_EQ(role(tree->nodeByUid(added), ParameterPropertyRole::HasHeaderIcon).toBool(), c.addedIcon);
    }
}
