#include "KivoCommon/kivoparams/tree/ParameterTreeBuilding.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/tree/TreeNodeMaker.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <QSettings>

#include <algorithm>
#include <map>
#include <optional>

namespace Kivo {

namespace {

using UID = TreeNodeSource::UID;
using NodePtr = std::shared_ptr<TreeNodeSource>;

constexpr uint32_t userProfileTableBaseId = 0x80002A;
constexpr uint32_t otherFamilySystemNameBaseId = 0x3FF080;

// Function parameters sit under the functions menu, module parameters under
// the modules menu; every other page is its own menu.
int32_t menuKeyOf(const Parameter& parameter)
{
    const int32_t profileId = int32_t(parameter.metaData().profileId);
    switch (profileId) {
    case CommonDefs::MetaProfileId_Drive_Function:
    case CommonDefs::MetaProfileId_Seating_Function:
    case CommonDefs::MetaProfileId_Mouse_Mover_Function:
    case CommonDefs::MetaProfileId_Utility_Function:
    case CommonDefs::MetaProfileId_Switch_Control_Function:
        return CommonDefs::MetaProfileId_Custom_Functions;
    case CommonDefs::MetaProfileId_Control_Inputs_Outputs:
    case CommonDefs::MetaProfileId_Angle_Sensor:
    case CommonDefs::MetaProfileId_Power_Module:
    case CommonDefs::MetaProfileId_Remote:
    case CommonDefs::MetaProfileId_Gyro_Module:
    case CommonDefs::MetaProfileId_Actuator:
    case CommonDefs::MetaProfileId_Primary_Input:
    case CommonDefs::MetaProfileId_DisplaySettings:
    case CommonDefs::MetaProfileId_Speaker:
        return CommonDefs::MetaProfileId_Custom_Modules;
    default:
        return profileId;
    }
}

// (menu id, display type) of an addable kind; (0, 0) for any other.
std::pair<int32_t, int32_t> channelTypeTarget(CommonDefs::AddRemoveChannelType type)
{
    switch (type) {
    case CommonDefs::Motion:
        return {CommonDefs::MetaProfileId_Seating_Motion, CommonDefs::TreeNodeDisplayType_Motion};
    case CommonDefs::TriggerAngle:
        return {CommonDefs::MetaProfileId_Trigger_Angle, CommonDefs::TreeNodeDisplayType_TriggerAngle};
    case CommonDefs::Position:
        return {CommonDefs::MetaProfileId_Actuator_Positions, CommonDefs::TreeNodeDisplayType_Position};
    case CommonDefs::ChairAngle:
        return {CommonDefs::MetaProfileId_Chair_Angle, CommonDefs::TreeNodeDisplayType_ChairAngle};
    case CommonDefs::VQ740Module:
    case CommonDefs::VQ310Module:
    case CommonDefs::ZOR611Module:
    case CommonDefs::ZOR612Module:
    case CommonDefs::ZOR613Module:
    case CommonDefs::ZOR7xxModule:
    case CommonDefs::ZOR8xxModule:
    case CommonDefs::VornaModule:
    case CommonDefs::FAZ920:
        return {CommonDefs::MetaProfileId_Custom_Modules, CommonDefs::TreeNodeDisplayType_Module};
    default:
        return {0, 0};
    }
}

int32_t menuKey(const NodePtr& node)
{
    return node->data() ? node->data()->uid() : 0;
}

// Menus by sort order, those without one last; equal places by identifier,
// so the order is the same on every run.
class MenuOrder
{
public:
    explicit MenuOrder(QHash<uint32_t, uint32_t> sortOrders)
        : m_sortOrders(std::move(sortOrders))
    {
    }

    bool operator()(const NodePtr& a, const NodePtr& b) const { return less(menuKey(a), menuKey(b)); }

    bool less(int32_t a, int32_t b) const
    {
        const std::optional<uint32_t> orderA = sortOrder(a);
        const std::optional<uint32_t> orderB = sortOrder(b);
        if (orderA.has_value() != orderB.has_value())
            return orderA.has_value();
        if (orderA != orderB)
            return *orderA < *orderB;
        return a < b;
    }

private:
    std::optional<uint32_t> sortOrder(int32_t key) const
    {
        const auto found = m_sortOrders.constFind(uint32_t(key));
        return found != m_sortOrders.constEnd() ? std::optional<uint32_t>(*found) : std::nullopt;
    }

    QHash<uint32_t, uint32_t> m_sortOrders;
};

// The channel prefix a channel node shows, through its first parameter.
std::optional<uint8_t> channelPrefix(const TreeNodeSource* channel)
{
    const TreeNodeData_Parameter* data = TreeNodeSource::firstParameterData(channel);
    if (!data || !data->parameter())
        return std::nullopt;
    return data->parameter()->pid().prefix();
}

void addUserProfileTableDependants(TreeSource& tree, const std::vector<UID>& dependants)
{
    const TreeNodeSource* root = notNull(tree.root(), "ParameterTreeBuilding root");
    if (const TreeNodeSource* table = TreeNodeSource::find(root, userProfileTableBaseId, false))
        for (UID uid : dependants)
            tree.addDependent(table->uid(), uid);
}

} // namespace

ParameterTreeBuilding::ParameterTreeBuilding(KivoQDX* qdx, DeveloperLevel developerLevel)
    : m_qdx(qdx)
    , m_developerLevel(std::move(developerLevel))
{
}

KivoQDX& ParameterTreeBuilding::qdx() const
{
    return m_qdx ? *m_qdx : KivoQDX::instance();
}

bool ParameterTreeBuilding::templateProfileShown() const
{
    // The level first: it is a look at memory, the setting a settings store
    // opened for every tree built.
    const bool developer = m_developerLevel
        ? m_developerLevel()
        : AccessLevels::instance()->currentAccessLevel() >= Enums::AccessLevel_ZaDDeveloper;
    return developer && QSettings().value(QStringLiteral("ShowFunctionTemplateProfile"), false).toBool();
}

bool ParameterTreeBuilding::build(TreeSource& tree, const Parameters& parameters)
{
    const std::shared_ptr<TreeSource> owned = tree.shared_from_this();
    const TreeNodeMaker maker(owned, qdx(), templateProfileShown());
    // A node per parameter, and about one group per eight of them.
    tree.reserveIndex(tree.indexedNodeCount() + parameters.size() + parameters.size() / 8 + 16);

    std::map<int32_t, Parameters> menus;
    bool otherFamily = false;
    for (const std::shared_ptr<Parameter>& parameter : parameters) {
        menus[menuKeyOf(*parameter)].push_back(parameter);
        const PId id = parameter->pid();
        otherFamily = otherFamily || (id.prefix() == 1 && id.baseId() == otherFamilySystemNameBaseId && !id.isVirtual());
    }

    const auto profileParameters = menus.find(CommonDefs::MetaProfileId_Profiles);
    std::vector<NodePtr> children;
    std::vector<UID> dependants;
    for (const auto& [key, members] : menus) {
        switch (key) {
        case CommonDefs::MetaProfileId_Custom_Functions:
            if (maker.parameterSet())
                children.push_back(maker.profilesAndFunctions(
                    members, profileParameters != menus.end() ? profileParameters->second : Parameters(), dependants));
            break;
        case CommonDefs::MetaProfileId_Custom_Modules:
            children.push_back(maker.modulesMenu(members));
            break;
        case CommonDefs::MetaProfileId_Seating_Motion:
        case CommonDefs::MetaProfileId_Trigger_Angle:
        case CommonDefs::MetaProfileId_Actuator_Positions:
        case CommonDefs::MetaProfileId_Chair_Angle:
            children.push_back(maker.channelMenu(key, members));
            break;
        case CommonDefs::MetaProfileId_Home:
            children.push_back(maker.menu(CommonDefs::TreeNodeDisplayType_CustomType,
                                          members.front()->metaData().profileName, key, members));
            break;
        case CommonDefs::MetaProfileId_Profiles:
            break; // under the profiles
        default:
            children.push_back(
                maker.menu(CommonDefs::TreeNodeDisplayType_Menu, members.front()->metaData().profileName, key, members));
            break;
        }
    }
    const int32_t homeId = otherFamily ? CommonDefs::MetaProfileId_Zephra_Home : CommonDefs::MetaProfileId_Home;
    if (!menus.count(homeId))
        children.push_back(maker.group(CommonDefs::TreeNodeDisplayType_CustomType, qtTrId("gui.menu_name.home"),
                                       homeId, true));
    children.push_back(maker.group(CommonDefs::TreeNodeDisplayType_CustomType, qtTrId("gui.menu_name.chair_log"),
                                   CommonDefs::MetaProfileId_Custom_ChairLogs));
    std::sort(children.begin(), children.end(), MenuOrder(qdx().metaProfileSortOrders()));

    TreeNodeSource* root = tree.createRoot();
    for (NodePtr& child : children)
        root->appendChild(std::move(child));
    addUserProfileTableDependants(tree, dependants);
    return true;
}

bool ParameterTreeBuilding::insertParameterNode(TreeSource& tree, const std::shared_ptr<Parameter>& parameter,
                                                TreeNodeSource* parent)
{
    return tree.insertParameterNode(parameter, parent);
}

TreeNodeSource::UID ParameterTreeBuilding::addChannel(TreeSource& tree, CommonDefs::AddRemoveChannelType type,
                                                      const Parameters& parameters,
                                                      const KivoQdxModules::ModuleChannels& module)
{
    const std::shared_ptr<TreeSource> owned = tree.shared_from_this();
    const TreeSource::BatchScope batch(tree);
    const auto [menuId, displayType] = channelTypeTarget(type);
    if (menuId == 0)
        return 0;
    const TreeNodeMaker maker(owned, qdx(), templateProfileShown());
    const bool isModule = displayType == CommonDefs::TreeNodeDisplayType_Module;

    if (TreeNodeSource* menu = tree.topLevelMenu(menuId)) {
        NodePtr node;
        size_t position = 0;
        const auto& siblings = menu->children();
        if (isModule) {
            const auto after = std::find_if(siblings.begin(), siblings.end(),
                                            [&](const NodePtr& child) { return menuKey(child) > module.sortOrder; });
            position = size_t(after - siblings.begin());
            node = maker.moduleNode(module, TreeNodeMaker::byMetaProfileAndPrefix(parameters));
        } else {
            const uint8_t prefix = notNull(parameters.empty() ? nullptr : parameters.front().get(),
                                           "ParameterTreeBuilding::addChannel parameter")
                                       ->pid()
                                       .prefix();
            // By prefix, not prefix - 1: earlier channels may be missing.
            const auto after = std::find_if(siblings.begin(), siblings.end(), [prefix](const NodePtr& child) {
                const std::optional<uint8_t> own = channelPrefix(child.get());
                return own && *own >= prefix;
            });
            position = size_t(after - siblings.begin());
            node = maker.channelNode(prefix, parameters, menuId, displayType, true);
        }
        if (!node)
            return 0;
        const UID uid = node->uid();
        return tree.insertSubtree(menu, std::move(node), position) ? uid : 0;
    }

    NodePtr menu = isModule ? maker.modulesMenu(parameters) : maker.channelMenu(menuId, parameters);
    TreeNodeSource* root = notNull(tree.root(), "ParameterTreeBuilding::addChannel root");
    const MenuOrder order(qdx().metaProfileSortOrders());
    const auto& siblings = root->children();
    const auto after = std::find_if(siblings.begin(), siblings.end(),
                                    [&, id = menuId](const NodePtr& child) { return order.less(id, menuKey(child)); });
    const UID added = menu->childCount() > 0 ? menu->children().front()->uid() : 0;
    return tree.insertSubtree(root, std::move(menu), size_t(after - siblings.begin())) ? added : 0;
}

bool ParameterTreeBuilding::insertNodes(TreeSource& tree, const UserProfileTable::Function& function,
                                        const Parameters& parameters, NavEntityKey key)
{
    const std::shared_ptr<TreeSource> owned = tree.shared_from_this();
    const TreeSource::BatchScope batch(tree);
    const TreeNodeMaker maker(owned, qdx(), templateProfileShown());
    NodePtr node = maker.functionNode(function, parameters);
    TreeNodeSource* root = notNull(tree.root(), "ParameterTreeBuilding::insertNodes root");
    TreeNodeSource* anchor = TreeSource::findNode(root, key.kind, key.entityId);
    if (!node || !anchor)
        return false;
    addUserProfileTableDependants(tree, {node->uid()});
    if (key.kind == 0)
        return tree.insertSubtree(anchor, std::move(node), 0);
    TreeNodeSource* parent = notNull(anchor->parent(), "ParameterTreeBuilding::insertNodes parent");
    return tree.insertSubtree(parent, std::move(node), size_t(anchor->indexInParent() + 1));
}

bool ParameterTreeBuilding::insertProfile(TreeSource& tree, const UserProfileTable::Profile& profile,
                                          const Parameters& parameters, int afterId)
{
    const std::shared_ptr<TreeSource> owned = tree.shared_from_this();
    const TreeSource::BatchScope batch(tree);
    if (!profile.functions.empty())
        return false;
    const TreeNodeMaker maker(owned, qdx(), templateProfileShown());
    std::vector<UID> dependants;
    NodePtr node = maker.profileNode(profile, parameters, {}, dependants);
    TreeNodeSource* root = notNull(tree.root(), "ParameterTreeBuilding::insertProfile root");
    if (!node)
        return false;
    TreeNodeSource* parent = nullptr;
    size_t position = 0;
    if (afterId != 0) {
        TreeNodeSource* anchor = TreeSource::findNode(root, 0, uint8_t(afterId));
        if (!anchor || !anchor->parent())
            return false;
        parent = anchor->parent();
        position = size_t(anchor->indexInParent() + 1);
    } else {
        parent = tree.topLevelMenu(CommonDefs::MetaProfileId_Custom_Functions);
        if (!parent)
            return false;
    }
    addUserProfileTableDependants(tree, dependants);
    return tree.insertSubtree(parent, std::move(node), position);
}

} // namespace Kivo
