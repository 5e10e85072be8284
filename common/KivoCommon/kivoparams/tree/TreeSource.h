#pragma once

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <unordered_set>
#include <vector>

namespace KivoQdxModules {
struct ModuleChannels;
}
namespace KivoSql {
struct UserNavigationFunction;
struct UserNavigationProfile;
}

namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;
struct NavEntityKey;

// The engine-side parameter tree of one parameter set: the root, an index
// from node UID to node, the records of which nodes derive properties from
// which, and the four signals through which the GUI-side mirror follows the
// tree. The nodes report every insertion, removal and property change to it.
// The set is reached only through its parameter interface.
//
// Ownership: always owned by shared pointers (the set and its system); nodes
// hold it by weak pointer.
// Thread affinity: the thread of its parameter set (the engine thread, or the
// GUI thread for a set the bundle view reads); no lock of its own. Its
// signals reach the mirror queued; requestRoot runs on its own thread.
class TreeSource : public QObject, public std::enable_shared_from_this<TreeSource>
{
    Q_OBJECT

public:
    using UID = TreeNodeSource::UID;
    using DataMap = TreeNodeSource::DataMap;

    // The nodes that derive properties from the watched node, in the order
    // they were added; no UID twice, never the watched node itself.
    struct Dependency
    {
        UID watched;
        std::vector<UID> dependants;
    };

    // While it lives, attachments are not announced one by one: the batch
    // announces its whole subtree at its end. Released on every way out.
    class BatchScope
    {
    public:
        explicit BatchScope(TreeSource& tree);
        ~BatchScope();
        BatchScope(const BatchScope&) = delete;
        BatchScope& operator=(const BatchScope&) = delete;

    private:
        TreeSource& m_tree;
        bool m_outer;
    };

    explicit TreeSource(std::weak_ptr<ParameterSet_ParameterInterface> parameterSet = {});
    ~TreeSource() override;

    std::shared_ptr<ParameterSet_ParameterInterface> parameterSet() const { return m_parameterSet.lock(); }
    // Null until the tree is built.
    TreeNodeSource* root() const { return m_root.get(); }
    // A new empty root (no data) for the builders, replacing any earlier one.
    // Throws std::bad_weak_ptr unless the tree source is owned by a shared pointer.
    TreeNodeSource* createRoot();

    // The node with that UID; null when it is not (or no longer) in the tree.
    TreeNodeSource* nodeByUid(UID uid) const;
    size_t indexedNodeCount() const { return size_t(m_nodeIndex.size()); }
    // The first child of the root whose data key is identifier.
    TreeNodeSource* topLevelMenu(int32_t identifier) const;
    // The first descendant of node (depth first, children in order) for the
    // profile (kind 0) or function (kind 1) with that entity id; a null node
    // is a FailFast.
    static TreeNodeSource* findNode(const TreeNodeSource* node, int kind, uint8_t entityId);

    // Room in the index for that many nodes, for a builder that knows.
    void reserveIndex(size_t nodeCount) { m_nodeIndex.reserve(int(nodeCount)); }
    // Called by a node made with this tree source, and for every attachment.
    void registerNode(TreeNodeSource* node);
    // A node that ends leaves the index and the records.
    void forgetNode(UID uid);

    // Records that dependant derives properties from watched.
    void addDependent(UID watched, UID dependant);
    const std::vector<Dependency>& dependencies() const { return m_dependencies; }
    // Installs the hook on node unless it has one, evaluates it once for each
    // watched node, applies the result unannounced and records the
    // dependencies. Null nodes are a FailFast.
    void attachPropertyHook(TreeNodeSource* node, const std::vector<TreeNodeSource*>& watched,
                            TreeNodeSource::PropertyHook hook);

    // The reports of the nodes.
    void onChildAdded(TreeNodeSource* parent, TreeNodeSource* node, uint position);
    void onChildRemoved(TreeNodeSource* parent, TreeNodeSource* node, uint position);
    void onChildChanged(TreeNodeSource* node, const ParameterProperties& changes);

    // The parameter tree building over the program's metadata
    // (ParameterTreeBuilding): the whole tree, then the batch insertions.
    bool build(const std::vector<std::shared_ptr<Parameter>>& parameters);
    UID addChannel(CommonDefs::AddRemoveChannelType type, const std::vector<std::shared_ptr<Parameter>>& parameters,
                   const KivoQdxModules::ModuleChannels& module);
    bool insertNodes(const KivoSql::UserNavigationFunction& function,
                     const std::vector<std::shared_ptr<Parameter>>& parameters, NavEntityKey key);
    bool insertProfile(const KivoSql::UserNavigationProfile& profile,
                       const std::vector<std::shared_ptr<Parameter>>& parameters, int afterId);

    bool batchInProgress() const { return m_batchInProgress; }
    // Inserts a subtree as one batch: one added with its full map. Build the
    // subtree inside a BatchScope too, or each attachment is announced on its
    // own. False (nothing announced) when the parent refuses the position.
    bool insertSubtree(TreeNodeSource* parent, std::shared_ptr<TreeNodeSource> node, size_t position);

    // A node for the parameter at its display-order place among the parent's
    // children (after every group child). A null parent is a FailFast.
    bool insertParameterNode(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* parent);
    // Moves function functionId to the place of the n-th function (from 0)
    // of profile profileId; the end when the profile has n or fewer.
    void moveNode(uint8_t functionId, uint8_t profileId, uint n);
    // Moves node under destination at position (counted before the move);
    // announced as moved, never as removed and added. False (nothing
    // announced) when refused.
    bool moveChild(TreeNodeSource* node, TreeNodeSource* destination, size_t position);

signals:
    void added(Kivo::TreeNodeSource::UID parent, const Kivo::TreeNodeSource::DataMap& map, uint position);
    void removed(Kivo::TreeNodeSource::UID parent, Kivo::TreeNodeSource::UID node, uint position);
    void moved(Kivo::TreeNodeSource::UID sourceParent, uint sourcePosition, Kivo::TreeNodeSource::UID destinationParent,
               uint destinationPosition, Kivo::TreeNodeSource::UID node);
    void changed(Kivo::TreeNodeSource::UID node, const Kivo::ParameterProperties& changes);

public slots:
    // Announces the whole tree: added(0, the root's full map, 1). Nothing
    // before the tree is built. Virtual for the GUI tests' scripted source.
    virtual void requestRoot();

private:
    void forgetSubtree(TreeNodeSource& node);
    void forgetDependencies(UID uid);
    void registerSubtree(TreeNodeSource* node);
    void announceChange(TreeNodeSource* node, const ParameterProperties& changes);
    bool hasAddedReceiver() const;

    std::weak_ptr<ParameterSet_ParameterInterface> m_parameterSet;
    std::shared_ptr<TreeNodeSource> m_root;
    QHash<UID, TreeNodeSource*> m_nodeIndex;
    std::vector<Dependency> m_dependencies;
    std::unordered_set<UID> m_watched; // the watched UIDs of m_dependencies
    std::vector<UID> m_changing; // the chain of nodes whose dependants are being evaluated
    const uint64_t m_serial; // process-wide, never 0: which tree a node is indexed in
    bool m_batchInProgress = false;
};

} // namespace Kivo
