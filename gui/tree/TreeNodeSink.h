#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/tree/TreeNode.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include <QObject>

#include <memory>

class TreeSink;

// One node of the GUI-side copy of the parameter tree: the source node's
// properties, its ordered children and its parent, plus the properties that
// describe it through its descendants:
//   VisibleAccessLevel      the level needed to see it (copied for parameter
//                           and custom-type nodes, derived for groups);
//   IsAccessLevelCompliant  the user's level reaches VisibleAccessLevel;
//   Hidden                  copied for parameter and custom-type nodes; a
//                           group is hidden when all its children are;
//   ValidChildren           InheritedState bits of invalid descendants;
//   SearchResult            Self from the search, the other bits derived.
// A group's own level (what the source gives it) is kept apart from the
// derived one, so the derived level follows its children both up and down.
//
// Every stored change is announced with dataChanged and, while the owning
// sink lives, with TreeSink::changed, and is passed to the parent, which
// recomputes what depends on it; the climb stops at the first ancestor whose
// values stay the same.
//
// Ownership: a node owns its children; the root is owned by its TreeSink;
// everything else holds weak pointers (or plain ones for one signal).
// Thread affinity: GUI thread only.
class TreeNodeSink : public QObject, public Kivo::TreeNode<TreeNodeSink>, public std::enable_shared_from_this<TreeNodeSink>
{
    Q_OBJECT

public:
    using UID = Kivo::TreeNodeSource::UID;
    using Pointer = std::shared_ptr<TreeNodeSink>;

    // The level of a node that needs one nobody has given.
    static constexpr int undefinedAccessLevel = 65536;

    // The node and its subtree, children complete before their parent
    // computes its derived properties; emits nothing.
    static Pointer create(const std::weak_ptr<TreeSink>& owner, const Kivo::TreeNodeSource::DataMap& map);
    ~TreeNodeSink() override;

    // The tree's parent and children, not QObject's.
    using Kivo::TreeNode<TreeNodeSink>::children;
    using Kivo::TreeNode<TreeNodeSink>::parent;

    // Invalid when absent.
    QVariant property(Kivo::ParameterPropertyRole role) const;
    const Kivo::ParameterProperties& properties() const { return m_properties; }
    UID uid() const { return m_uid; }
    int treeDisplayType() const { return m_cache.type; }
    int visibleAccessLevel() const { return m_cache.level; }
    // The level the source gives the node itself; 0 when none.
    int ownAccessLevel() const { return m_ownAccessLevel; }
    bool isHidden() const { return m_cache.hidden; }
    bool isAccessLevelCompliant() const { return m_cache.compliant; }
    int searchResult() const { return m_cache.search; }
    // Parameter and custom-type nodes carry their level and Hidden from the
    // source; every other node derives them.
    bool copiesLevelAndHidden() const;

    // Stores the entries that differ from the stored values and returns
    // them; when there are any: dataChanged, TreeSink::changed (while the
    // owner lives) and the parent's childChanged, in that order.
    Kivo::ParameterProperties applyChanges(const Kivo::ParameterProperties& changes);
    // A change the source announced: a group's VisibleAccessLevel becomes its
    // own level and the derived level is stored in its place; a level change
    // brings the compliance with it.
    Kivo::ParameterProperties applySourceChanges(Kivo::ParameterProperties changes);
    // The parent's reaction to a child's stored changes.
    void childChanged(const Kivo::ParameterProperties& childChanges);

    // ValidChildren, IsAccessLevelCompliant, VisibleAccessLevel, Hidden and
    // SearchResult as they follow from the node and its children now.
    Kivo::ParameterProperties derivedProperties(int accessLevel) const;
    // Applies derivedProperties for the owner's level (0 without owner).
    void recomputeDerived();
    // Applies IsAccessLevelCompliant for level.
    void setAccessLevel(int level);

    void appendChild(Pointer child);
    // Before index (the child count appends), then recomputes this node;
    // false, changing nothing, beyond the end.
    bool insertChild(Pointer child, size_t index);
    // By identity; nothing when it is no child.
    void removeChild(const TreeNodeSink* child);
    // Refused (false) when the source index is outside the source, the
    // destination index beyond the destination's end, or the destination is
    // the moving node or lies below it. Derived values are the caller's.
    static bool moveChild(TreeNodeSink& source, size_t sourceIndex, TreeNodeSink& destination, size_t destinationIndex);

    int effectiveAccessLevel() const;
    bool derivedHidden() const;
    int validChildren(int seed) const;
    int searchResult(int seed) const;

signals:
    void dataChanged(const Kivo::ParameterProperties& changes);

private:
    // The properties the folds and the search read for every child, kept
    // beside the map so that they cost no lookup.
    struct Cache
    {
        int type = 0;
        int level = 0;
        bool hidden = false;
        bool compliant = false;
        int search = 0;
        int validChildren = 0;
        bool valid = false;
    };

    TreeNodeSink(const std::weak_ptr<TreeSink>& owner, UID uid, Kivo::ParameterProperties properties);
    int ownerAccessLevel() const;
    void cache(Kivo::ParameterPropertyRole role, const QVariant& value);

    std::weak_ptr<TreeSink> m_owner;
    Kivo::ParameterProperties m_properties;
    Cache m_cache;
    UID m_uid;
    int m_ownAccessLevel = 0;
};
