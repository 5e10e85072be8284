/*
 * Keeps the UID index and the dependency records of one parameter tree in step with its nodes and
 * turns their reports into signals. An insertion or removal updates the index first and is
 * announced afterwards. A property change is announced and then passed to the hooks of the nodes
 * that watch the changed one, whose results are applied and announced in turn. A batch holds back
 * the single insertion signals so that insertSubtree can send one full map instead. Building the
 * whole tree and the larger insertions is handed to ParameterTreeBuilding.
 */
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/tree/ParameterTreeBuilding.h"
#include "KivoCommon/kivoparams/values/FailFast.h"

#include <QMetaMethod>

#include <algorithm>
#include <atomic>

namespace Kivo {

namespace {

// Groups come before parameters; parameters in display order.
bool parameterNodeLess(const std::shared_ptr<TreeNodeSource>& child, const std::shared_ptr<Parameter>& added)
{
    // Used by lower_bound, so the children must already stand with groups first and parameters
    // after them in display order; otherwise the place found is arbitrary.
    const std::shared_ptr<Parameter> own = child->parameter();
    return !own || parameterDisplayLess(own, added);
}

uint64_t takeNextSerial()
{
    // Starting at 1 keeps 0 free as the mark of a node that is in no index.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

TreeSource::BatchScope::BatchScope(TreeSource& tree)
    : m_tree(tree)
    , m_outer(!tree.m_batchInProgress)
{
    m_tree.m_batchInProgress = true;
}

TreeSource::BatchScope::~BatchScope()
{
    if (m_outer)
        m_tree.m_batchInProgress = false;
}

TreeSource::TreeSource(std::weak_ptr<ParameterSet_ParameterInterface> parameterSet)
    : m_parameterSet(std::move(parameterSet))
    , m_serial(takeNextSerial())
{
    registerTreeMetaTypes();
}

TreeSource::~TreeSource()
{
    // The nodes can no longer reach this tree source: nothing is announced.
    m_dependencies.clear();
    m_watched.clear();
    m_nodeIndex.clear();
    m_root.reset();
}

TreeNodeSource* TreeSource::createRoot()
{
    // The new root is complete and indexed before the assignment releases the old one. Nodes of
    // the old tree that end then remove themselves by UID, which cannot hit the new root because
    // UIDs are not reused. No removed signal is sent for them.
    m_root = std::make_shared<TreeNodeSource>(shared_from_this());
    return m_root.get();
}

TreeNodeSource* TreeSource::nodeByUid(UID uid) const
{
    return m_nodeIndex.value(uid, nullptr);
}

TreeNodeSource* TreeSource::topLevelMenu(int32_t identifier) const
{
    if (!m_root)
        return nullptr;
    // The key compared is the payload's own uid, not the node's UID, and deeper levels are not
    // searched.
    for (const std::shared_ptr<TreeNodeSource>& child : m_root->children())
        if (child->data() && child->data()->uid() == identifier)
            return child.get();
    return nullptr;
}

TreeNodeSource* TreeSource::findNode(const TreeNodeSource* node, int kind, uint8_t entityId)
{
    notNull(node, "TreeSource::findNode node");
    if (kind != 0 && kind != 1)
        return nullptr;
    return TreeNodeSource::findNavEntity(node, entityId, kind == 1);
}

void TreeSource::registerNode(TreeNodeSource* node)
{
    if (!node)
        return;
    m_nodeIndex.insert(node->uid(), node);
    // The serial marks the node as indexed in this particular tree source; registerSubtree relies
    // on it to skip a walk.
    node->m_indexedIn = m_serial;
}

void TreeSource::registerSubtree(TreeNodeSource* node)
{
    // A node made with this tree source is indexed already, and so is all
    // of its subtree: only a subtree that comes back has to be walked.
    if (node->m_indexedIn == m_serial)
        return;
    // Reached by a subtree that takeChild detached earlier, since forgetSubtree set its marks to
    // 0, or by one made elsewhere. The dependency records dropped at removal are not restored
    // here.
    registerNode(node);
    for (const std::shared_ptr<TreeNodeSource>& child : node->children())
        registerSubtree(child.get());
}

void TreeSource::forgetNode(UID uid)
{
    // This runs at removal and again when the node ends; removing a UID that is already absent
    // changes nothing.
    m_nodeIndex.remove(uid);
    forgetDependencies(uid);
}

void TreeSource::forgetSubtree(TreeNodeSource& node)
{
    forgetNode(node.uid());
    // Clearing the mark at each level is what makes registerSubtree walk the subtree again if it
    // is inserted later.
    node.m_indexedIn = 0;
    for (const std::shared_ptr<TreeNodeSource>& child : node.children())
        forgetSubtree(*child);
}

void TreeSource::forgetDependencies(UID uid)
{
    // A UID can appear in two roles, and both are cleared: first its own record as watched node,
    // then its entries as dependant of others. With the records 5: {7, 8} and 9: {7}, forgetting 7
    // leaves 5: {8} and drops 9 altogether.
    const auto watched = std::find_if(m_dependencies.begin(), m_dependencies.end(),
                                      [uid](const Dependency& record) { return record.watched == uid; });
    if (watched != m_dependencies.end()) {
        m_watched.erase(uid);
        m_dependencies.erase(watched);
    }
    for (Dependency& record : m_dependencies)
        record.dependants.erase(std::remove(record.dependants.begin(), record.dependants.end(), uid),
                                record.dependants.end());
    m_dependencies.erase(std::remove_if(m_dependencies.begin(), m_dependencies.end(),
                                        [this](const Dependency& record) {
                                            if (!record.dependants.empty())
                                                return false;
                                            // m_watched must lose the UID together with its
                                            // record, as announceChange uses the set to decide
                                            // whether the records are worth searching.
                                            m_watched.erase(record.watched);
                                            return true;
                                        }),
                         m_dependencies.end());
}

void TreeSource::addDependent(UID watched, UID dependant)
{
    // A node that watched itself would form a cycle of length one.
    if (watched == dependant)
        return;
    // There is one record per watched node, so a further dependant joins the existing list. List
    // order is the order in which hooks are evaluated later.
    for (Dependency& record : m_dependencies) {
        if (record.watched != watched)
            continue;
        if (std::find(record.dependants.begin(), record.dependants.end(), dependant) == record.dependants.end())
            record.dependants.push_back(dependant);
        return;
    }
    m_dependencies.push_back(Dependency{watched, {dependant}});
    m_watched.insert(watched);
}

void TreeSource::attachPropertyHook(TreeNodeSource* node, const std::vector<TreeNodeSource*>& watched,
                                    TreeNodeSource::PropertyHook hook)
{
    notNull(node, "TreeSource::attachPropertyHook node");
    // An earlier hook stays, and in that case the new watched nodes are not recorded either.
    if (node->hasPropertyHook())
        return;
    node->setPropertyHook(std::move(hook));
    ParameterProperties result;
    for (TreeNodeSource* source : watched) {
        notNull(source, "TreeSource::attachPropertyHook watched node");
        // The source's complete properties are passed as if they had all just changed, which gives
        // the node its initial state.
        const ParameterProperties shown = source->data() ? source->data()->properties() : ParameterProperties();
        for (auto& [role, value] : node->evaluatePropertyHook(source, shown))
            result[role] = std::move(value);
        addDependent(source->uid(), node->uid());
    }
    // Attached while the node is built, before it is announced.
    if (node->data())
        node->data()->applyProperties(result);
}

bool TreeSource::hasAddedReceiver() const
{
    // The signal lookup is done once. Callers ask first because a data map is costly to build and
    // useless without a receiver.
    static const QMetaMethod addedSignal = QMetaMethod::fromSignal(&TreeSource::added);
    return isSignalConnected(addedSignal);
}

void TreeSource::onChildAdded(TreeNodeSource* parent, TreeNodeSource* node, uint position)
{
    // A subtree that comes back (detached, then inserted elsewhere) brings its
    // descendants back into the index as well.
    registerSubtree(notNull(node, "TreeSource::onChildAdded node"));
    // Registration above happens in a batch too; just the signal is held back. The map covers this
    // node alone, so descendants it already has are not described by it.
    if (!m_batchInProgress && hasAddedReceiver())
        emit added(parent ? parent->uid() : 0, node->dataMap(true), position);
}

void TreeSource::onChildRemoved(TreeNodeSource* parent, TreeNodeSource* node, uint position)
{
    // The index is cleared before the signal, so a directly connected receiver no longer finds the
    // node by UID. Unlike insertions, removals are announced during a batch as well.
    forgetSubtree(*notNull(node, "TreeSource::onChildRemoved node"));
    emit removed(parent ? parent->uid() : 0, node->uid(), position);
}

void TreeSource::onChildChanged(TreeNodeSource* node, const ParameterProperties& changes)
{
    announceChange(notNull(node, "TreeSource::onChildChanged node"), changes);
}

void TreeSource::announceChange(TreeNodeSource* node, const ParameterProperties& changes)
{
    emit changed(node->uid(), changes);
    // Most nodes have no dependants: a hash look, not a walk of the records.
    if (m_watched.count(node->uid()) == 0)
        return;
    const auto record = std::find_if(m_dependencies.begin(), m_dependencies.end(),
                                     [node](const Dependency& r) { return r.watched == node->uid(); });
    if (record == m_dependencies.end())
        return;
    // A copy: a hook may change the records.
    const std::vector<UID> dependants = record->dependants;
    // The chain holds the nodes from the first change down to this one. If A and B watch each
    // other, a change of A updates B, and B's announcement finds A in the chain and stops there. A
    // node reached by two separate paths is not a cycle and is evaluated once for each.
    m_changing.push_back(node->uid());
    for (UID uid : dependants) {
        if (std::find(m_changing.begin(), m_changing.end(), uid) != m_changing.end()) {
            qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::TreeSource::onChildChanged", 1)
                                                 << "dependency cycle through node" << uid << "cut";
            continue;
        }
        // The node is looked up by UID at each step because an earlier hook or receiver may have
        // ended it since the list was copied.
        TreeNodeSource* dependant = nodeByUid(uid);
        if (!dependant)
            continue;
        const ParameterProperties result = dependant->evaluatePropertyHook(node, changes);
        if (result.empty())
            continue;
        // Applied before the announcement, so a receiver that reads the node sees the new values.
        if (dependant->data())
            dependant->data()->applyProperties(result);
        announceChange(dependant, result);
    }
    m_changing.pop_back();
}

bool TreeSource::insertSubtree(TreeNodeSource* parent, std::shared_ptr<TreeNodeSource> node, size_t position)
{
    notNull(parent, "TreeSource::insertSubtree parent");
    TreeNodeSource* inserted = notNull(node.get(), "TreeSource::insertSubtree node");
    // Silences the report that insertChild triggers, while the subtree still enters the index. The
    // signal below is sent directly and does not depend on the flag.
    const BatchScope batch(*this);
    if (!parent->insertChild(std::move(node), position))
        return false;
    if (hasAddedReceiver())
        emit added(parent->uid(), inserted->dataMap(false), uint(position));
    return true;
}

bool TreeSource::insertParameterNode(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* parent)
{
    auto node = std::make_shared<TreeNodeSource>(shared_from_this(), parameter);
    notNull(parent, "TreeSource::insertParameterNode parent");
    const auto& siblings = parent->children();
    // With the children group, group, p1, p3 in display order, p2 gets position 3. A parameter
    // equal in order to an existing one goes before it.
    const auto place = std::lower_bound(siblings.begin(), siblings.end(), parameter, parameterNodeLess);
    return parent->insertChild(std::move(node), size_t(place - siblings.begin()));
}

void TreeSource::moveNode(uint8_t functionId, uint8_t profileId, uint n)
{
    if (!m_root)
        return;
    TreeNodeSource* function = TreeNodeSource::findNavEntity(m_root.get(), functionId, true);
    TreeNodeSource* profile = TreeNodeSource::findNavEntity(m_root.get(), profileId, false);
    if (!function || !profile)
        return;
    // n counts functions and skips other children. For the children parameter, F1, F2, n = 1 gives
    // position 2, while n = 2 finds no such function and keeps the child count, 3. The moved
    // function is counted as well if it is already in this profile.
    size_t position = profile->childCount();
    uint functionsBefore = 0;
    for (size_t i = 0; i < profile->childCount(); ++i) {
        if (!isFunctionNode(profile->children()[i]))
            continue;
        if (functionsBefore == n) {
            position = i;
            break;
        }
        ++functionsBefore;
    }
    moveChild(function, profile, position);
}

bool TreeSource::moveChild(TreeNodeSource* node, TreeNodeSource* destination, size_t position)
{
    // Parent and position are read before the move, since the signal has to name the old place.
    TreeNodeSource* source = node ? node->parent() : nullptr;
    const int sourcePosition = node ? node->indexInParent() : -1;
    if (!source || sourcePosition < 0 || !destination)
        return false;
    // This moves the child without the removal and insertion reports, so its index entries,
    // dependency records and UID remain valid.
    if (!TreeNodeSource::moveChild(*source, size_t(sourcePosition), *destination, position))
        return false;
    emit moved(source->uid(), uint(sourcePosition), destination->uid(), uint(position), node->uid());
    return true;
}

bool TreeSource::build(const std::vector<std::shared_ptr<Parameter>>& parameters)
{
    // The building calls each use a temporary ParameterTreeBuilding that works on this tree
    // source; none is kept between calls.
    return ParameterTreeBuilding().build(*this, parameters);
}

TreeSource::UID TreeSource::addChannel(CommonDefs::AddRemoveChannelType type,
                                       const std::vector<std::shared_ptr<Parameter>>& parameters,
                                       const KivoQdxModules::ModuleChannels& module)
{
    return ParameterTreeBuilding().addChannel(*this, type, parameters, module);
}

bool TreeSource::insertNodes(const KivoSql::UserNavigationFunction& function,
                             const std::vector<std::shared_ptr<Parameter>>& parameters, NavEntityKey key)
{
    return ParameterTreeBuilding().insertNodes(*this, function, parameters, key);
}

bool TreeSource::insertProfile(const KivoSql::UserNavigationProfile& profile,
                               const std::vector<std::shared_ptr<Parameter>>& parameters, int afterId)
{
    return ParameterTreeBuilding().insertProfile(*this, profile, parameters, afterId);
}

void TreeSource::requestRoot()
{
    // The root is attached to no parent, so no insertion report covers it and a receiver gets it
    // through this signal, with parent 0 standing for no node.
    if (m_root)
        emit added(0, m_root->dataMap(false), 1);
}

} // namespace Kivo
