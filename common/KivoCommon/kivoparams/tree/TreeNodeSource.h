#pragma once

#include "KivoCommon/kivoparams/tree/TreeNode.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeDataMap.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {

class Parameter;
class TreeSource;

// One node of the engine-side parameter tree: its UID (from a process-wide
// counter that starts at 2; 0 means no node), its payload, its parent and
// its children. Every change of the child list, and every property change
// of a node in a tree, is reported to the tree source after it happened.
// A parameter node writes its UID into the parameter's tree UID and resets it
// when it ends, so a parameter finds its node through the tree's index.
//
// A tree holds thousands of nodes and is rebuilt on every populate and
// clone, so a node is no QObject: it follows its parameter through one
// direct connection, which it drops when it ends.
//
// Ownership: a node is owned by its parent's children, the root by its tree
// source; a node never owns its tree source.
// Thread affinity: the thread of its tree (its set's thread), on which its
// parameter reports; the UID counter alone is safe from any thread.
class TreeNodeSource : public TreeNode<TreeNodeSource>
{
public:
    using UID = TreeNodeDataMap::UID;
    using DataMap = TreeNodeDataMap;
    // Derives a node's own properties from the change of another node
    // (the changed node, this node, the changes).
    using PropertyHook =
        std::function<ParameterProperties(const TreeNodeSource*, const TreeNodeSource*, const ParameterProperties&)>;

    // The node enters the tree source's index; without tree source it still
    // takes a UID.
    explicit TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource);
    TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::shared_ptr<Parameter> parameter);
    TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::unique_ptr<TreeNodeData> data);
    ~TreeNodeSource();

    UID uid() const { return m_uid; }
    TreeNodeData* data() const { return m_data; }
    // The parameter of a parameter node; null for every other node.
    std::shared_ptr<Parameter> parameter() const;

    // Child list; a null child is a FailFast.
    void appendChild(std::shared_ptr<TreeNodeSource> child);
    // Before the child at position (the child count appends). Beyond the end
    // it returns false, reports nothing and only drops its reference.
    bool insertChild(std::shared_ptr<TreeNodeSource> child, size_t position);
    // The child at index, out of the list and without parent; null (nothing
    // changes) outside the list.
    std::shared_ptr<TreeNodeSource> takeChild(size_t index);
    // takeChild and drop; false when nothing was taken (a negative index too).
    bool removeChildAt(int index);
    // The node taken from its parent; null without parent.
    static std::shared_ptr<TreeNodeSource> detach(TreeNodeSource* node);

    // The node with its properties; with its whole subtree unless nodeOnly.
    // The first child at each level is marked IsDefaultIndex.
    DataMap dataMap(bool nodeOnly) const;

    // Searches over a subtree, depth first, children in order; a null node is
    // a FailFast. find tests node itself first; the channel prefix is not
    // compared.
    static TreeNodeSource* find(const TreeNodeSource* node, uint32_t baseId, bool isVirtual);
    static std::optional<PId> parameterPId(const TreeNodeSource* node, uint32_t baseId, bool isVirtual);
    // The first descendant (never node itself) for that profile or function.
    static TreeNodeSource* findNavEntity(const TreeNodeSource* node, uint8_t entityId, bool isFunction);
    // The node's own parameter data, else the first among its descendants.
    static TreeNodeData_Parameter* firstParameterData(const TreeNodeSource* node);
    // Appends the parameters of every descendant, in pre-order.
    void parameters(std::vector<std::shared_ptr<Parameter>>& into) const;

    void setPropertyHook(PropertyHook hook) { m_propertyHook = std::move(hook); }
    bool hasPropertyHook() const { return bool(m_propertyHook); }
    // Empty without a hook; a null changed node is a FailFast.
    ParameterProperties evaluatePropertyHook(const TreeNodeSource* changed, const ParameterProperties& changes) const;

    // A change of this node's own properties; announced only when it is in a tree.
    void dataChanged(const Kivo::ParameterProperties& changes);
    // These pass the report on to the tree source while it exists.
    void childChanged(Kivo::TreeNodeSource* node, const Kivo::ParameterProperties& changes);
    void childAdded(Kivo::TreeNodeSource* parent, Kivo::TreeNodeSource* node, uint position);
    void childRemoved(Kivo::TreeNodeSource* parent, Kivo::TreeNodeSource* node, uint position);

private:
    // The tree source moves children without removal and insertion reports,
    // and keeps m_indexedIn.
    friend class TreeSource;

    void linkParameter();

    // A parameter node, by far the most common, keeps its payload inline:
    // one allocation less per node to make and to free.
    std::optional<TreeNodeData_Parameter> m_parameterData;
    std::unique_ptr<TreeNodeData> m_ownData;
    TreeNodeData* m_data = nullptr; // one of the two, or none
    std::weak_ptr<TreeSource> m_treeSource;
    PropertyHook m_propertyHook;
    // The serial of the tree source whose index holds this node (0: none),
    // so that attaching a subtree does not index its nodes again.
    uint64_t m_indexedIn = 0;
    UID m_uid;
};

// Whether the node stands for a user function.
bool isFunctionNode(const std::shared_ptr<TreeNodeSource>& node);

// Registers "Kivo::TreeNodeSource::UID" (an alias of unsigned int),
// "Kivo::TreeNodeSource::DataMap" and "Kivo::ParameterProperties" once, so
// that the tree's signals can be queued.
void registerTreeMetaTypes();

} // namespace Kivo
