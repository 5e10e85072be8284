#pragma once

#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace Kivo {

class Parameter;

// One node of the engine-side parameter tree: its UID (from a process-wide
// counter that starts at 2; 0 means no node), its payload, its parent and
// its children. A parameter node writes its UID into the parameter's tree
// UID and resets it when it ends, so a parameter finds its node through the
// tree's index.
//
// Thread affinity: the thread of its tree (the engine thread).
class TreeNodeSource : public QObject
{
    Q_OBJECT

public:
    using UID = TreeSource::UID;
    // Derives a node's own properties from the change of another node
    // (the changed node, this node, the changes).
    using PropertyHook =
        std::function<ParameterProperties(const TreeNodeSource*, const TreeNodeSource*, const ParameterProperties&)>;

    explicit TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource);
    TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::shared_ptr<Parameter> parameter);
    TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::unique_ptr<TreeNodeData> data);
    ~TreeNodeSource() override;

    UID uid() const { return m_uid; }
    TreeNodeData* data() const { return m_data.get(); }
    TreeNodeSource* parent() const { return m_parent; }
    const std::vector<std::shared_ptr<TreeNodeSource>>& children() const { return m_children; }
    // The parameter of a parameter node; null for every other node.
    std::shared_ptr<Parameter> parameter() const;

    // Appends the child and makes this node its parent; a null child is a FailFast.
    void appendChild(std::shared_ptr<TreeNodeSource> child);
    // Detaches and gives back the child at index; null for an index outside
    // the children.
    std::shared_ptr<TreeNodeSource> takeChild(int index);

    void setPropertyHook(PropertyHook hook) { m_propertyHook = std::move(hook); }
    // Empty without a hook; a null changed node is a FailFast.
    ParameterProperties evaluatePropertyHook(const TreeNodeSource* changed, const ParameterProperties& changes) const;

private:
    void linkParameter();

    std::vector<std::shared_ptr<TreeNodeSource>> m_children;
    TreeNodeSource* m_parent = nullptr;

    std::unique_ptr<TreeNodeData> m_data;
    std::weak_ptr<TreeSource> m_treeSource;
    PropertyHook m_propertyHook;
    UID m_uid;
};

} // namespace Kivo
