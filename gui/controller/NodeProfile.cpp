/*
 * Finds the profile that encloses a tree node and reads its prefix from the profile's first
 * parameter child. The lookup climbs the parents and then relies on prefixOf, so it yields nothing
 * both outside a profile and in a profile without such a child.
 */
#include "gui/controller/NodeProfile.h"

#include "gui/tree/TreeNodeSink.h"

#include "KivoCommon/CommonDefs.h"

using Role = Kivo::ParameterPropertyRole;

std::optional<uint8_t> NodeProfile::prefixOf(const TreeNodeSink& profile)
{
    for (const auto& child : profile.children()) {
        if (child && child->treeDisplayType() == CommonDefs::TreeNodeDisplayType_Parameter)
            return uint8_t(child->property(Role::ParameterPrefix).toUInt());
    }
    return std::nullopt;
}

std::optional<NodeProfile> NodeProfile::of(const TreeNodeSink& node)
{
    const TreeNodeSink* profile = &node;
    while (profile && profile->treeDisplayType() != CommonDefs::TreeNodeDisplayType_Profile)
        profile = profile->parent();
    if (!profile)
        return std::nullopt;
    const std::optional<uint8_t> prefix = prefixOf(*profile);
    if (!prefix)
        return std::nullopt;
    // The result holds a bare pointer to the profile node, so it must not be used after that node
    // is gone.
    return NodeProfile{profile, profile->property(Role::Name).toString(), *prefix};
}
