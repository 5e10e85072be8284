/*
 * Searches, prunes and names the nodes of a selection tree, so that a term's combo boxes can be
 * filled from it and a choice turned back into a virtual I/O id. A caller finds the path to the
 * current id, prunes its tree copy by access level, then clears the groups this left empty, and
 * lists the children of a node as entries. Names come from the node itself or, through its first
 * leaf, from the metadata database and the parameter set. The functions share no state, but paths
 * and results point into the tree they were given, so that tree has to outlive them.
 */
#include "KivoCommon/kivoparams/rules/RuleTermSelection.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

// The path serves as the stack of the walk: a node is pushed before its test and popped when
// neither it nor its subtree matches. A hit returns without popping, so the path then holds the
// start node down to the match; a miss leaves it as it came in.
bool pathTo(const VirtualIOSelectionNode& node, uint16_t v, SelectionPath& path)
{
    path.push_back(&node);
    if (node.data().vio && *node.data().vio == v)
        return true;
    for (const VirtualIOSelectionNode* child : node.childPointers())
        if (pathTo(*child, v, path))
            return true;
    path.pop_back();
    return false;
}

// With an access level of 3, a user at level 2 is below it and the node counts as above, while a
// user at level 3 may see it.
bool aboveLevel(const VirtualIOSelectionNode& node, int userLevel)
{
    return node.data().accessLevel != 0 && userLevel < node.data().accessLevel;
}

// A non-empty name parameter's display value, else its placeholder.
std::optional<QString> nameOf(const ParameterSet_ParameterInterface& set, uint32_t baseId, uint8_t prefix)
{
    // None means that the parameter is missing. When both of its texts are empty the result is an
    // empty name, not none, so value_or in selectionNodeDisplayName does not replace it.
    const std::shared_ptr<Parameter> parameter = set.findParameter(PId(baseId, prefix, false));
    if (!parameter)
        return std::nullopt;
    const QString display = parameter->property(ParameterPropertyRole::DisplayValue).toString();
    return display.isEmpty() ? parameter->property(ParameterPropertyRole::PlaceHolderValue).toString() : display;
}

uint32_t functionNameBaseId(int32_t purpose)
{
    switch (purpose) {
    case Enums::Purpose_Actuators: return 0x80002E;
    case Enums::Purpose_MouseMover: return 0x800031;
    case Enums::Purpose_Utility: return 0x800033;
    case Enums::Purpose_SwitchControl: return 0x800034;
    default: return 0x80002D;
    }
}

// Goes from the output to its function id, from there to the profile that owns it, and then to the
// function's record. A link missing on the way gives none, and the caller falls back to the node's
// own name.
std::optional<QString> userFunctionName(const ParameterSet_ParameterInterface& set, uint16_t output)
{
    const std::optional<uint8_t> function = KivoQDX::instance().virtualIoUserFunction(VirtualId(VIDRole_Output, output));
    const UserProfileTable_ParameterInterface* table = set.userProfileTable();
    if (!function || !table)
        return std::nullopt;
    const uint8_t profileId = table->profileOfFunction(*function);
    const KivoSql::UserNavigationProfile* profile = table->findProfile(profileId);
    if (!profile)
        return std::nullopt;
    const auto record = std::find_if(profile->functions.begin(), profile->functions.end(),
                                     [&](const KivoSql::UserNavigationFunction& f) { return f.id == *function; });
    if (record == profile->functions.end())
        return std::nullopt;
    // The purpose is read as a signed byte, so a stored 255 reaches the switch as -1.
    const std::optional<QString> functionName =
        nameOf(set, functionNameBaseId(int8_t(record->purpose)), record->prefix);
    if (!functionName)
        return std::nullopt;
    constexpr uint32_t profileNameBaseId = 0x800032;
    constexpr uint8_t attendantProfile = 255;
    QString profileName;
    // A missing profile name does not fail the lookup: an empty parameter gets a translated
    // default, which differs for the attendant, and an absent parameter gets the default entity
    // name.
    if (const std::shared_ptr<Parameter> name = set.findParameter(PId(profileNameBaseId, profileId, false))) {
        profileName = name->property(ParameterPropertyRole::DisplayValue).toString();
        if (profileName.isEmpty())
            profileName = qtTrId(profileId == attendantProfile ? "KivoCommon.profileName.default.attendant"
                                                               : "KivoCommon.profileName.default");
    } else {
        profileName = defaultNavEntityName(&set, Enums::MetaProfileId_Profiles, profileId);
    }
    return profileName + QStringLiteral(" \u2192 ") + *functionName;
}

// The name parameter of the channel (of that reason) that carries the output.
std::optional<QString> channelName(const ParameterSet_ParameterInterface& set, uint16_t output, int32_t reason,
                                   uint32_t nameBaseId)
{
    const std::optional<KivoQDX::ChannelInstance> channel =
        KivoQDX::instance().virtualIoChannel(VirtualId(VIDRole_Output, output));
    // The channel's prefix selects the name parameter only when the reason matches; an output on
    // another kind of channel would otherwise pick up a name that belongs to something else.
    if (!channel || channel->channelReasonId != reason)
        return std::nullopt;
    return nameOf(set, nameBaseId, channel->prefix);
}

} // namespace

SelectionPath findPathToVio(const VirtualIOSelectionNode& root, uint16_t v)
{
    SelectionPath path;
    // The result can be ignored because pathTo pops all it pushed on a miss, which leaves the path
    // empty.
    pathTo(root, v, path);
    return path;
}

void pruneAccordingToAccessLevel(VirtualIOSelectionNode& root, int userLevel)
{
    root.prune([userLevel](const VirtualIOSelectionNode& node) { return aboveLevel(node, userLevel); });
}

void pruneAccordingToAccessLevelButKeepCurrentSelection(VirtualIOSelectionNode& root, const SelectionPath& path,
                                                        int userLevel)
{
    // Nodes are matched by id, not by address, so the path may come from another copy of the tree.
    // It holds the parents of the selection too, which keeps the whole chain down to the selected
    // node.
    std::set<int32_t> kept;
    for (const VirtualIOSelectionNode* node : path)
        kept.insert(node->data().id);
    root.prune([&](const VirtualIOSelectionNode& node) {
        return aboveLevel(node, userLevel) && kept.count(node.data().id) == 0;
    });
}

void pruneDeadEnds(VirtualIOSelectionNode& root)
{
    // Children are visited before their parent, so a group whose last child has just gone is
    // itself childless when tested, and one call clears nested empty groups. Run it after the
    // other prunes, since they create such groups.
    root.prune([](const VirtualIOSelectionNode& node) { return node.childCount() == 0 && !node.data().vio; });
}

void pruneNoneOption(VirtualIOSelectionNode& root)
{
    // The first test tells a group, which has no vio at all, from the node whose vio is 0.
    root.prune([](const VirtualIOSelectionNode& node) { return node.data().vio && *node.data().vio == 0; });
}

const VirtualIOSelectionNode& firstLeaf(const VirtualIOSelectionNode& node)
{
    // A childless node is its own first leaf, so the result is always a node of the tree.
    const VirtualIOSelectionNode* leaf = &node;
    while (leaf->childCount() > 0)
        leaf = leaf->childPointers().front();
    return *leaf;
}

// For a group over the ids 5 and 7 with 5 used, the result is 7. The id 0 is treated like the
// others: a node with vio 0 counts as free unless it was pruned or 0 is in the used set.
std::optional<uint16_t> firstFreeVio(const VirtualIOSelectionNode& node, const std::set<uint16_t>& used)
{
    if (node.data().vio && used.count(*node.data().vio) == 0)
        return node.data().vio;
    for (const VirtualIOSelectionNode* child : node.childPointers())
        if (const std::optional<uint16_t> v = firstFreeVio(*child, used))
            return v;
    return std::nullopt;
}

const VirtualIOSelectionNode* findNodeById(const VirtualIOSelectionNode& root, int32_t id)
{
    return root.findNode([id](const VirtualIOSelectionNode& node) { return node.data().id == id; });
}

QString selectionNodeDisplayName(const VirtualIOSelectionNode& node, const ParameterSet_ParameterInterface* set)
{
    const VirtualIOSelectionNodeData& data = node.data();
    if (!set || data.nameType == SelectionNodeNameType::Fixed)
        return data.name;
    // A group has no id to look up, so its first leaf stands for it; the name fits the whole group
    // as long as its leaves share that function or channel.
    const std::optional<uint16_t> v = firstLeaf(node).data().vio;
    if (!v)
        return data.name;
    std::optional<QString> name;
    // The lookups for a motion and a position accept only channels of reason 6 and 15. A name type
    // without a case leaves the name unset, which ends in the node's own name.
    switch (data.nameType) {
    case SelectionNodeNameType::UserFunction: name = userFunctionName(*set, *v); break;
    case SelectionNodeNameType::Motion: name = channelName(*set, *v, 6, 0x80002B); break;
    case SelectionNodeNameType::Position: name = channelName(*set, *v, 15, 0x800036); break;
    default: break;
    }
    return name.value_or(data.name);
}

RuleTermListEntry listEntry(const VirtualIOSelectionNode& node, const ParameterSet_ParameterInterface* set)
{
    const VirtualIOSelectionNodeData& data = node.data();
    return RuleTermListEntry{data.id,          selectionNodeDisplayName(node, set), data.displayOrder,
                             data.accessLevel, int32_t(data.nameType),              data.vio};
}

RuleTermList childEntries(const VirtualIOSelectionNode& node, const ParameterSet_ParameterInterface* set)
{
    RuleTermList entries;
    for (const VirtualIOSelectionNode* child : node.childPointers())
        entries.push_back(listEntry(*child, set));
    return entries;
}

int32_t entryIndex(const RuleTermList& list, int32_t id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const RuleTermListEntry& e) { return e.id == id; });
    return it == list.end() ? -2 : int32_t(it - list.begin());
}

} // namespace Kivo::ControlIO
