/*
 * Builds the nodes of the parameter tree from flat parameter lists: plain menus, channel menus,
 * the modules menu, and the profiles with their functions. Parameters are first grouped in maps,
 * by section, prefix or meta profile and prefix, and each group then becomes a node whose sections
 * and parameter nodes are filled in below it. Hooks come after that, since attachHook() searches
 * the finished subtree for the parameters to watch. The builders that need the parameter set
 * return null without it, and their callers then leave the entry out.
 */
#include "KivoCommon/kivoparams/tree/TreeNodeMaker.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"
#include "KivoCommon/kivoparams/navigation/Purpose.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/validation/GroupUpdateHooks.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr int32_t profilesMetaProfile = CommonDefs::MetaProfileId_Profiles;
constexpr uint8_t templateProfileId = 254;
constexpr uint8_t attendantProfileId = 255;
constexpr uint32_t profileNameBaseId = 0x800032;

// The name parameter a function entry watches, by purpose.
uint32_t functionNameBaseId(int32_t purpose)
{
    // These ids must match the name parameters found below the function entry, because
    // functionNode() uses the result both to find the watched parameter and to create the hook.
    // Any other purpose gives 0.
    switch (purpose) {
    case Enums::Purpose_Drive:
        return 0x80002D;
    case Enums::Purpose_Actuators:
        return 0x80002E;
    case Enums::Purpose_MouseMover:
        return 0x800031;
    case Enums::Purpose_Utility:
        return 0x800033;
    case Enums::Purpose_SwitchControl:
        return 0x800034;
    default:
        return 0;
    }
}

// The parameters a channel entry watches: its name parameter first.
std::vector<uint32_t> channelWatchedBaseIds(int32_t metaProfileId)
{
    // channelNode() watches the whole list but passes its first id to entryGroupHook(), so the
    // order inside a list matters. An empty list means that the entry gets no hook.
    switch (metaProfileId) {
    case CommonDefs::MetaProfileId_Seating_Motion:
        return {0x80002B, 744};
    case CommonDefs::MetaProfileId_Trigger_Angle:
        return {0x800035};
    case CommonDefs::MetaProfileId_Actuator_Positions:
        return {0x800036, 1100};
    case CommonDefs::MetaProfileId_Chair_Angle:
        return {0x800037};
    default:
        return {};
    }
}

} // namespace

// The prefix matters for profiles alone: 255 gives the attendant icon, 254 gives none, and any
// other, such as 3, gives "i-profile". Functions have no icon, and a meta profile that is neither
// is a FailFast.
QString navEntityIconSource(int32_t metaProfileId, uint8_t prefix)
{
    if (!isNavEntityMetaProfile(metaProfileId))
        throw FailFast("navEntityIconSource: no navigation entity meta profile " + std::to_string(metaProfileId));
    if (metaProfileId != profilesMetaProfile)
        return QString();
    if (prefix == attendantProfileId)
        return QStringLiteral("i-profile-attendant");
    if (prefix == templateProfileId)
        return QString();
    return QStringLiteral("i-profile");
}

// The parameter set is taken from m_tree because the tree argument has already been moved from;
// m_tree must therefore be declared before m_set. The tree must not be null, as it is dereferenced
// here.
TreeNodeMaker::TreeNodeMaker(std::shared_ptr<TreeSource> tree, KivoQDX& qdx, bool templateProfileShown)
    : m_tree(std::move(tree))
    , m_set(m_tree->parameterSet())
    , m_qdx(qdx)
    , m_templateProfileShown(templateProfileShown)
{
}

// Gives the display type of a channel entry and whether it has a header icon; channelMenu()
// applies the pair to all channels of its menu.
std::pair<int32_t, bool> TreeNodeMaker::channelKind(int32_t metaProfileId)
{
    switch (metaProfileId) {
    case CommonDefs::MetaProfileId_Seating_Motion:
        return {CommonDefs::TreeNodeDisplayType_Motion, true};
    case CommonDefs::MetaProfileId_Trigger_Angle:
        return {CommonDefs::TreeNodeDisplayType_TriggerAngle, false};
    case CommonDefs::MetaProfileId_Actuator_Positions:
        return {CommonDefs::TreeNodeDisplayType_Position, true};
    case CommonDefs::MetaProfileId_Chair_Angle:
        return {CommonDefs::TreeNodeDisplayType_ChairAngle, false};
    default:
        return {0, false};
    }
}

// The key has the same form as a module's channel record, so modulesMenu() and moduleNode() can
// look channels up directly, as profileNode() does with a function's meta profile and prefix.
// Parameters keep their input order within a group.
TreeNodeMaker::ChannelParameters TreeNodeMaker::byMetaProfileAndPrefix(const Parameters& parameters)
{
    ChannelParameters grouped;
    for (const std::shared_ptr<Parameter>& parameter : parameters)
        grouped[{int32_t(parameter->metaData().profileId), int32_t(parameter->pid().prefix())}].push_back(parameter);
    return grouped;
}

// Passes no icon source, so an icon can only come from the navigation page lookup in
// TreeNodeData_Group, which depends on the display type and identifier given here.
TreeNodeMaker::NodePtr TreeNodeMaker::group(int32_t displayType, const QString& name, int32_t identifier,
                                            bool hasHeaderIcon) const
{
    return std::make_shared<TreeNodeSource>(
        m_tree, std::make_unique<TreeNodeData_Group>(displayType, name, identifier, QString(), hasHeaderIcon));
}

TreeNodeMaker::NodePtr TreeNodeMaker::menu(int32_t displayType, const QString& name, int32_t identifier,
                                           const Parameters& parameters) const
{
    NodePtr node = group(displayType, name, identifier);
    addSections(parameters, QString(), node.get());
    return node;
}

// Makes one section per sort order, in ascending order: parameters with sort orders 20, 10, 20
// give section 10 with one parameter and section 20 with two. The title comes from the first
// parameter of the section, and the sort order becomes its identifier. Separate calls on the same
// parent don't merge their sections.
void TreeNodeMaker::addSections(const Parameters& parameters, const QString& namePrefix, TreeNodeSource* parent) const
{
    notNull(parent, "TreeNodeMaker::addSections parent");
    std::map<int32_t, Parameters> sections;
    for (const std::shared_ptr<Parameter>& parameter : parameters)
        sections[parameter->metaData().sectionSortOrder].push_back(parameter);
    for (auto& [sortOrder, members] : sections) {
        NodePtr section = group(CommonDefs::TreeNodeDisplayType_Section,
                                namePrefix + members.front()->metaData().sectionName, sortOrder);
        // Taken before the move, after which section may no longer hold the node; the parent keeps
        // it alive while its parameters are added.
        TreeNodeSource* placed = section.get();
        parent->appendChild(std::move(section));
        addParameterNodes(std::move(members), placed);
    }
}

// Takes the list by value because it sorts it and moves the pointers out. The stable sort leaves
// parameters that compare equal in their input order.
void TreeNodeMaker::addParameterNodes(Parameters parameters, TreeNodeSource* parent) const
{
    notNull(parent, "TreeNodeMaker::addParameterNodes parent");
    std::stable_sort(parameters.begin(), parameters.end(), parameterDisplayLess);
    for (std::shared_ptr<Parameter>& parameter : parameters)
        parent->appendChild(std::make_shared<TreeNodeSource>(m_tree, std::move(parameter)));
}

// Searches below node, so the parameters must have been added before the call. Ids that aren't
// found are skipped, and the hook is attached if at least one was: with {0x80002B, 744} and just
// 744 present, it watches that one parameter.
void TreeNodeMaker::attachHook(TreeNodeSource* node, const std::vector<uint32_t>& watchedBaseIds,
                               TreeNodeSource::PropertyHook hook) const
{
    std::vector<TreeNodeSource*> watched;
    for (uint32_t baseId : watchedBaseIds)
        if (TreeNodeSource* found = TreeNodeSource::find(node, baseId, false))
            watched.push_back(found);
    if (!watched.empty() && hook)
        m_tree->attachPropertyHook(node, watched, std::move(hook));
}

TreeNodeMaker::NodePtr TreeNodeMaker::channelMenu(int32_t metaProfileId, const Parameters& parameters) const
{
    NodePtr node = group(CommonDefs::TreeNodeDisplayType_Menu, m_qdx.metaProfileName(uint32_t(metaProfileId)),
                         metaProfileId);
    // An ordered map, so entries are appended by ascending prefix: parameters with prefixes 3, 1,
    // 3 give channel 1 with one parameter, then channel 3 with two.
    std::map<uint8_t, Parameters> channels;
    for (const std::shared_ptr<Parameter>& parameter : parameters)
        channels[parameter->pid().prefix()].push_back(parameter);
    const auto [displayType, headerIcon] = channelKind(metaProfileId);
    for (const auto& [prefix, members] : channels)
        if (NodePtr channel = channelNode(prefix, members, metaProfileId, displayType, headerIcon))
            node->appendChild(std::move(channel));
    return node;
}

TreeNodeMaker::NodePtr TreeNodeMaker::channelNode(uint8_t prefix, const Parameters& parameters, int32_t metaProfileId,
                                                  int32_t displayType, bool hasHeaderIcon) const
{
    if (!m_set)
        return nullptr;
    // The channels of a menu all get its meta profile as identifier and so share one uid(); the
    // name, derived from the prefix, is what differs.
    NodePtr node = group(displayType, defaultNavEntityName(m_set.get(), uint32_t(metaProfileId), prefix),
                         metaProfileId, hasHeaderIcon);
    addSections(parameters, QString(), node.get());
    const std::vector<uint32_t> watched = channelWatchedBaseIds(metaProfileId);
    if (!watched.empty())
        attachHook(node.get(), watched, entryGroupHook(watched.front()));
    return node;
}

TreeNodeMaker::NodePtr TreeNodeMaker::modulesMenu(const Parameters& parameters) const
{
    NodePtr node = group(CommonDefs::TreeNodeDisplayType_Menu, qtTrId("gui.menu_name.modules"),
                         CommonDefs::MetaProfileId_Custom_Modules);
    const ChannelParameters grouped = byMetaProfileAndPrefix(parameters);
    // Modules follow the order of the records, and one is shown if at least one of its channels
    // has parameters. Parameters whose channel is in no record don't appear in this menu.
    for (const KivoQdxModules::ModuleChannels& record : m_qdx.profiledModuleChannels()) {
        const bool hasParameters = std::any_of(record.channels.begin(), record.channels.end(),
                                               [&](const auto& channel) { return grouped.count(channel) > 0; });
        if (hasParameters)
            node->appendChild(moduleNode(record, grouped));
    }
    return node;
}

// Puts the sections of all channels directly under the module, with the channel name in front to
// keep them apart: channel "Left" with section "Limits" becomes "Left - Limits". A name from the
// record takes precedence over the general meta profile name.
TreeNodeMaker::NodePtr TreeNodeMaker::moduleNode(const KivoQdxModules::ModuleChannels& record,
                                                 const ChannelParameters& parameters) const
{
    NodePtr node = group(CommonDefs::TreeNodeDisplayType_Module, record.moduleName, record.sortOrder);
    for (const KivoQdxModules::MetaProfileChannel& channel : record.channels) {
        const auto members = parameters.find(channel);
        if (members == parameters.end())
            continue;
        const auto named = record.channelNames.find(channel);
        const QString channelName =
            named != record.channelNames.end() ? named->second : m_qdx.metaProfileName(uint32_t(channel.first));
        addSections(members->second, QStringLiteral("%1 - ").arg(channelName), node.get());
    }
    return node;
}

TreeNodeMaker::NodePtr TreeNodeMaker::profilesAndFunctions(const Parameters& functionParameters,
                                                           const Parameters& profileParameters,
                                                           std::vector<TreeNodeSource::UID>& dependants) const
{
    NodePtr node = group(CommonDefs::TreeNodeDisplayType_Menu, qtTrId("gui.menu_name.functions"),
                         CommonDefs::MetaProfileId_Custom_Functions);
    // The hook and the dependants entry are set before the table is looked at, so the menu has
    // both even when it ends up without entries.
    node->setPropertyHook(&functionsGroupHook);
    dependants.push_back(node->uid());
    const ChannelParameters functions = byMetaProfileAndPrefix(functionParameters);
    std::map<uint8_t, Parameters> profiles;
    for (const std::shared_ptr<Parameter>& parameter : profileParameters)
        profiles[parameter->pid().prefix()].push_back(parameter);
    // Null when there is no set, or when its table is not a UserProfileTable; the menu is then
    // returned empty.
    const auto* table = m_set ? dynamic_cast<const UserProfileTable*>(m_set->userProfileTable()) : nullptr;
    if (!table)
        return node;
    // The table decides which entries exist. A profile without parameters still gets a node, while
    // parameters whose prefix belongs to no listed profile are left out.
    for (const UserProfileTable::Profile& profile : table->profiles()) {
        const auto own = profiles.find(profile.id);
        if (NodePtr entry =
                profileNode(profile, own != profiles.end() ? own->second : Parameters(), functions, dependants))
            node->appendChild(std::move(entry));
    }
    return node;
}

// Adds the UIDs of the profile node and of its functions to dependants, the profile first. The
// parameters go straight under the profile, without sections, and the functions follow them.
TreeNodeMaker::NodePtr TreeNodeMaker::profileNode(const UserProfileTable::Profile& profile, const Parameters& parameters,
                                                  const ChannelParameters& functionParameters,
                                                  std::vector<TreeNodeSource::UID>& dependants) const
{
    if (!m_set)
        return nullptr;
    // A profile's id serves both as the prefix its name and icon depend on and as its entity id;
    // for a function these are two separate values.
    NodePtr node = std::make_shared<TreeNodeSource>(m_tree, navEntityData(profilesMetaProfile, profile.id, profile.id));
    dependants.push_back(node->uid());
    addParameterNodes(parameters, node.get());
    // Attached before the functions are appended, so the search for the name parameter covers the
    // profile's own parameters alone. The template profile, id 254, gets no hook.
    if (profile.id != templateProfileId)
        attachHook(node.get(), {profileNameBaseId}, entryGroupHook(profileNameBaseId));
    for (const UserProfileTable::Function& function : profile.functions) {
        const std::optional<int32_t> metaProfile = metaProfileIdForPurpose(function.purpose);
        // A purpose without a meta profile has no entry in the tree, so the function is skipped
        // along with its parameters.
        if (!metaProfile)
            continue;
        const auto members = functionParameters.find({*metaProfile, int32_t(function.prefix)});
        NodePtr entry = functionNode(function, members != functionParameters.end() ? members->second : Parameters());
        if (!entry)
            continue;
        dependants.push_back(entry->uid());
        node->appendChild(std::move(entry));
    }
    // Has to come after the functions are appended, as the loop covers the children present at
    // this point. It reaches the profile and its function nodes, but not the sections inside the
    // functions.
    if (profile.id == templateProfileId && !m_templateProfileShown) {
        // Kept to developers; its parameters keep their own visibility.
        const ParameterProperties hidden{{ParameterPropertyRole::VisibleAccessLevel, int(Enums::AccessLevel_ZaDDeveloper)}};
        node->data()->applyProperties(hidden);
        for (const NodePtr& child : node->children())
            if (!child->parameter() && child->data())
                child->data()->applyProperties(hidden);
    }
    return node;
}

// A function without parameters still gives a node, without sections and with no name parameter to
// watch. Null means that there is no set or that the purpose has no meta profile.
TreeNodeMaker::NodePtr TreeNodeMaker::functionNode(const UserProfileTable::Function& function,
                                                   const Parameters& parameters) const
{
    const std::optional<int32_t> metaProfile = metaProfileIdForPurpose(function.purpose);
    if (!m_set || !metaProfile)
        return nullptr;
    NodePtr node = std::make_shared<TreeNodeSource>(m_tree, navEntityData(*metaProfile, function.prefix, function.id));
    addSections(parameters, QString(), node.get());
    const uint32_t nameBaseId = functionNameBaseId(function.purpose);
    attachHook(node.get(), {nameBaseId}, entryGroupHook(nameBaseId));
    return node;
}

std::unique_ptr<TreeNodeData> TreeNodeMaker::navEntityData(int32_t metaProfileId, uint8_t prefix,
                                                           uint8_t entityId) const
{
    // Tested first because both the icon lookup and the TreeNodeData_NavEntity constructor throw a
    // FailFast for such a meta profile; here the answer is null instead.
    if (!isNavEntityMetaProfile(metaProfileId))
        return nullptr;
    return std::make_unique<TreeNodeData_NavEntity>(metaProfileId,
                                                    defaultNavEntityName(m_set.get(), uint32_t(metaProfileId), prefix),
                                                    entityId, navEntityIconSource(metaProfileId, prefix));
}

} // namespace Kivo
