#include "gui/tree/TreeNodeSink.h"

#include "gui/tree/InheritedStates.h"
#include "gui/tree/TreeSink.h"

#include "KivoCommon/Enums.h"

#include <algorithm>

using Kivo::ParameterProperties;
using Role = Kivo::ParameterPropertyRole;

namespace {

int intOf(const ParameterProperties& properties, Role role)
{
    const auto found = properties.find(role);
    return found == properties.end() ? 0 : found->second.toInt();
}

} // namespace

TreeNodeSink::TreeNodeSink(const std::weak_ptr<TreeSink>& owner, UID uid, ParameterProperties properties)
    : m_owner(owner)
    , m_properties(std::move(properties))
    , m_uid(uid)
    , m_ownAccessLevel(intOf(m_properties, Role::VisibleAccessLevel))
{
    for (const auto& [role, value] : m_properties)
        cache(role, value);
}

void TreeNodeSink::cache(Role role, const QVariant& value)
{
    switch (role) {
    case Role::TreeDisplayType:
        m_cache.type = value.toInt();
        break;
    case Role::VisibleAccessLevel:
        m_cache.level = value.toInt();
        break;
    case Role::Hidden:
        m_cache.hidden = value.toBool();
        break;
    case Role::IsAccessLevelCompliant:
        m_cache.compliant = value.toBool();
        break;
    case Role::SearchResult:
        m_cache.search = value.toInt();
        break;
    case Role::ValidChildren:
        m_cache.validChildren = value.toInt();
        break;
    case Role::Valid:
        m_cache.valid = value.toBool();
        break;
    default:
        break;
    }
}

TreeNodeSink::~TreeNodeSink() = default;

TreeNodeSink::Pointer TreeNodeSink::create(const std::weak_ptr<TreeSink>& owner, const Kivo::TreeNodeSource::DataMap& map)
{
    Pointer node(new TreeNodeSink(owner, map.uid(), map.data()));
    for (const Kivo::TreeNodeSource::DataMap& child : map.children())
        node->appendChild(create(owner, child));
    for (auto& [role, value] : node->derivedProperties(node->ownerAccessLevel())) {
        node->cache(role, value);
        node->m_properties[role] = std::move(value);
    }
    return node;
}

QVariant TreeNodeSink::property(Role role) const
{
    const auto found = m_properties.find(role);
    return found == m_properties.end() ? QVariant() : found->second;
}

bool TreeNodeSink::copiesLevelAndHidden() const
{
    const int type = treeDisplayType();
    return type == Enums::TreeNodeDisplayType_Parameter || type == Enums::TreeNodeDisplayType_CustomType;
}

int TreeNodeSink::ownerAccessLevel() const
{
    const std::shared_ptr<TreeSink> owner = m_owner.lock();
    return owner ? owner->accessLevel() : 0;
}

ParameterProperties TreeNodeSink::applyChanges(const ParameterProperties& changes)
{
    ParameterProperties stored;
    for (const auto& [role, value] : changes) {
        const auto found = m_properties.find(role);
        if (found == m_properties.end()) {
            if (!value.isValid())
                continue;
            m_properties.emplace(role, value);
        } else {
            if (found->second.isValid() == value.isValid() && found->second == value)
                continue;
            found->second = value;
        }
        cache(role, value);
        stored.emplace(role, value);
    }
    if (stored.empty())
        return stored;
    emit dataChanged(stored);
    if (const std::shared_ptr<TreeSink> owner = m_owner.lock())
        emit owner->changed(m_uid, stored);
    if (TreeNodeSink* up = parent())
        up->childChanged(stored);
    return stored;
}

ParameterProperties TreeNodeSink::applySourceChanges(ParameterProperties changes)
{
    const auto level = changes.find(Role::VisibleAccessLevel);
    if (level != changes.end()) {
        m_ownAccessLevel = level->second.toInt();
        if (!copiesLevelAndHidden())
            level->second = effectiveAccessLevel();
        const int visible = level->second.toInt();
        if (!m_owner.expired())
            changes[Role::IsAccessLevelCompliant] = ownerAccessLevel() >= visible;
    }
    return applyChanges(changes);
}

void TreeNodeSink::childChanged(const ParameterProperties& childChanges)
{
    ParameterProperties mine;
    const bool levelChanged = childChanges.count(Role::VisibleAccessLevel) != 0;
    if (levelChanged)
        mine[Role::VisibleAccessLevel] = effectiveAccessLevel();
    if ((levelChanged || childChanges.count(Role::IsAccessLevelCompliant)) && !m_owner.expired())
        mine[Role::IsAccessLevelCompliant] = ownerAccessLevel() >= effectiveAccessLevel();
    const auto validChildrenChange = childChanges.find(Role::ValidChildren);
    if (validChildrenChange != childChanges.end() || childChanges.count(Role::Valid))
        mine[Role::ValidChildren] =
            validChildren(validChildrenChange == childChanges.end() ? 0 : validChildrenChange->second.toInt());
    if (childChanges.count(Role::Hidden))
        mine[Role::Hidden] = derivedHidden();
    const auto search = childChanges.find(Role::SearchResult);
    if (search != childChanges.end())
        mine[Role::SearchResult] = searchResult(search->second.toInt());
    if (!mine.empty())
        applyChanges(mine);
}

int TreeNodeSink::effectiveAccessLevel() const
{
    if (copiesLevelAndHidden())
        return visibleAccessLevel();
    int lowest = undefinedAccessLevel;
    for (const Pointer& child : children()) {
        lowest = std::min(lowest, child->visibleAccessLevel());
        if (lowest == 0)
            break;
    }
    int level = m_ownAccessLevel == undefinedAccessLevel ? lowest : std::max(m_ownAccessLevel, lowest);
    // An empty profile still shows, so that functions can be added to it.
    if (treeDisplayType() == Enums::TreeNodeDisplayType_Profile && childCount() == 0 && level == undefinedAccessLevel)
        level = Enums::AccessLevel_Dealer;
    return level;
}

bool TreeNodeSink::derivedHidden() const
{
    if (copiesLevelAndHidden())
        return isHidden();
    if (treeDisplayType() == Enums::TreeNodeDisplayType_Profile)
        return false;
    return std::all_of(children().begin(), children().end(), [](const Pointer& child) { return child->isHidden(); });
}

int TreeNodeSink::validChildren(int seed) const
{
    int bits = 0;
    if (combineInheritedState(bits, seed))
        return bits;
    for (const Pointer& child : children()) {
        int value = child->m_cache.validChildren;
        if (!child->m_cache.valid)
            value |= Enums::InheritedState_Self;
        if (combineInheritedState(bits, value))
            break;
    }
    return bits;
}

int TreeNodeSink::searchResult(int seed) const
{
    int bits = searchResult() & Enums::InheritedState_Self;
    if (combineInheritedState(bits, seed))
        return bits;
    for (const Pointer& child : children())
        if (combineInheritedState(bits, child->searchResult()))
            break;
    return bits;
}

ParameterProperties TreeNodeSink::derivedProperties(int accessLevel) const
{
    const int level = effectiveAccessLevel();
    return {
        {Role::ValidChildren, validChildren(0)},
        {Role::IsAccessLevelCompliant, accessLevel >= level},
        {Role::VisibleAccessLevel, level},
        {Role::Hidden, derivedHidden()},
        {Role::SearchResult, searchResult(0)},
    };
}

void TreeNodeSink::recomputeDerived()
{
    applyChanges(derivedProperties(ownerAccessLevel()));
}

void TreeNodeSink::setAccessLevel(int level)
{
    applyChanges({{Role::IsAccessLevelCompliant, level >= visibleAccessLevel()}});
}

void TreeNodeSink::appendChild(Pointer child)
{
    attachChild(std::move(child));
}

bool TreeNodeSink::insertChild(Pointer child, size_t index)
{
    if (!attachChildAt(std::move(child), index))
        return false;
    recomputeDerived();
    return true;
}

void TreeNodeSink::removeChild(const TreeNodeSink* child)
{
    detachChild(child);
}

bool TreeNodeSink::moveChild(TreeNodeSink& source, size_t sourceIndex, TreeNodeSink& destination,
                             size_t destinationIndex)
{
    return Kivo::TreeNode<TreeNodeSink>::moveChild(source, sourceIndex, destination, destinationIndex);
}
