/*
 * Makes tree nodes, links them to their parameters, changes their child lists and searches below
 * them. Construction takes a UID, enters the tree source's index and then sets the payload; the
 * destructor undoes the parameter link and the index entry. A child list is changed first and
 * reported afterwards through childAdded or childRemoved, which lock the weak tree source and stay
 * silent when it is gone. Property changes go from dataChanged through the parent to the same tree
 * source, which calls evaluatePropertyHook on the nodes that depend on the changed one.
 */
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"

#include <atomic>

namespace Kivo {

namespace {

// Node UIDs are never reused within a process; 0 and 1 are never given.
// Trees are built on more than one thread (the bundle view builds on the
// GUI thread), hence atomic.
TreeNodeSource::UID takeNextUid()
{
    // Relaxed order is enough because callers need distinct numbers and publish nothing else
    // through the counter. The first node gets 2, the next 3.
    static std::atomic<TreeNodeSource::UID> nextUid{2};
    return nextUid.fetch_add(1, std::memory_order_relaxed);
}

const TreeNodeData_Parameter* parameterData(const TreeNodeSource& node)
{
    // A root made by createRoot has no payload, so the pointer is tested before it is asked for
    // its kind.
    return node.data() ? node.data()->asParameter() : nullptr;
}

} // namespace

void registerTreeMetaTypes()
{
    // The static initialiser runs once, which makes the repeated calls from each TreeSource
    // constructor harmless after the one at program load.
    static const bool registered = [] {
        qRegisterMetaType<TreeNodeSource::UID>("Kivo::TreeNodeSource::UID");
        qRegisterMetaType<TreeNodeSource::DataMap>("Kivo::TreeNodeSource::DataMap");
        registerParameterPropertiesMetaType();
        return true;
    }();
    (void)registered;
}

// At program load, before any tree signal can be queued or connected by name.
Q_CONSTRUCTOR_FUNCTION(registerTreeMetaTypes)

TreeNodeSource::TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource)
    : m_treeSource(treeSource)
    , m_uid(takeNextUid())
{
    // The other two constructors delegate here, so the node enters the index while m_data is still
    // null. registerNode needs the UID and the address, not the payload.
    if (treeSource)
        treeSource->registerNode(this);
}

TreeNodeSource::TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::shared_ptr<Parameter> parameter)
    : TreeNodeSource(treeSource)
{
    // m_data points into the node itself here, so the node has to stay at its address for as long
    // as it lives.
    m_data = &m_parameterData.emplace(std::move(parameter));
    linkParameter();
}

TreeNodeSource::TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::unique_ptr<TreeNodeData> data)
    : TreeNodeSource(treeSource)
{
    m_ownData = std::move(data);
    // Null data is accepted and leaves a node without payload, like a root.
    m_data = m_ownData.get();
    linkParameter();
}

TreeNodeSource::~TreeNodeSource()
{
    // Members are still alive in the destructor body, so the payload can lead to the parameter one
    // last time. Other owners may keep the parameter longer than this node, and it must not go on
    // holding the node's address.
    if (const TreeNodeData_Parameter* own = parameterData(*this); own && own->parameter()) {
        own->parameter()->removeTreeNode(this);
        own->parameter()->setTreeUid(0);
    }
    // A node can end without a removal (refused by insertChild, dropped
    // before insertion): the index and the records must not name it.
    if (const std::shared_ptr<TreeSource> tree = m_treeSource.lock())
        tree->forgetNode(m_uid);
}

void TreeNodeSource::linkParameter()
{
    // A payload of another kind and a parameter payload that holds null both end without a link.
    const TreeNodeData_Parameter* own = parameterData(*this);
    Parameter* parameter = own ? own->parameter().get() : nullptr;
    if (!parameter)
        return;
    parameter->setTreeUid(m_uid);
    // This node keeps the parameter, and leaves it when it goes. Both live on
    // the tree's thread.
    parameter->addTreeNode(this);
}

std::shared_ptr<Parameter> TreeNodeSource::parameter() const
{
    const TreeNodeData_Parameter* own = parameterData(*this);
    return own ? own->parameter() : nullptr;
}

void TreeNodeSource::appendChild(std::shared_ptr<TreeNodeSource> child)
{
    // The raw pointer is taken before the move empties child; from then on the child list keeps
    // the node alive for the report.
    TreeNodeSource* added = notNull(child.get(), "TreeNodeSource::appendChild child");
    attachChild(std::move(child));
    // The count is read after attaching and so includes the new child: a third child is reported
    // at position 2.
    childAdded(this, added, uint(childCount() - 1));
}

bool TreeNodeSource::insertChild(std::shared_ptr<TreeNodeSource> child, size_t position)
{
    TreeNodeSource* added = notNull(child.get(), "TreeNodeSource::insertChild child");
    if (!attachChildAt(std::move(child), position))
        return false;
    childAdded(this, added, uint(position));
    return true;
}

std::shared_ptr<TreeNodeSource> TreeNodeSource::takeChild(size_t index)
{
    // The local reference keeps the node alive during the report, as the parent has already let go
    // of it. The report takes the whole subtree out of the index, so its UIDs no longer resolve
    // there although the nodes still exist.
    std::shared_ptr<TreeNodeSource> child = detachChildAt(index);
    if (child)
        childRemoved(this, child.get(), uint(index));
    return child;
}

bool TreeNodeSource::removeChildAt(int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && takeChild(size_t(index)) != nullptr;
}

std::shared_ptr<TreeNodeSource> TreeNodeSource::detach(TreeNodeSource* node)
{
    // A null node counts as one without parent; the index of -1 keeps node->parent() from being
    // followed.
    const int index = node ? node->indexInParent() : -1;
    return index < 0 ? nullptr : node->parent()->takeChild(size_t(index));
}

TreeNodeSource::DataMap TreeNodeSource::dataMap(bool nodeOnly) const
{
    std::vector<DataMap> children;
    if (!nodeOnly) {
        children.reserve(childCount());
        for (const std::shared_ptr<TreeNodeSource>& child : this->children())
            children.push_back(child->dataMap(false));
        // The parent sets the mark on the finished map of its first child. With children A and B,
        // A is marked inside the parent's full map, but a map taken from A directly does not get
        // the mark here.
        if (!children.empty())
            children.front().data()[ParameterPropertyRole::IsDefaultIndex] = true;
    }
    ParameterProperties properties =
        m_data ? m_data->properties()
               : ParameterProperties{{ParameterPropertyRole::TreeDisplayType, int(CommonDefs::TreeNodeDisplayType_Root)}};
    properties.emplace(ParameterPropertyRole::TreeUID, uint(m_uid)); // a present value stays
    return DataMap(m_uid, std::move(properties), std::move(children));
}

TreeNodeSource* TreeNodeSource::find(const TreeNodeSource* node, uint32_t baseId, bool isVirtual)
{
    notNull(node, "TreeNodeSource::find node");
    if (const TreeNodeData_Parameter* own = parameterData(*node)) {
        const std::shared_ptr<Parameter>& parameter = own->parameter();
        // The virtual flag has to agree too, so a real and a virtual parameter with the same base
        // id are told apart.
        if (parameter && parameter->pid().baseId() == baseId && parameter->pid().isVirtual() == isVirtual)
            return const_cast<TreeNodeSource*>(node);
    }
    // A match deep inside an earlier child wins over a later child, even one that is nearer to
    // node.
    for (const std::shared_ptr<TreeNodeSource>& child : node->children())
        if (TreeNodeSource* found = find(notNull(child.get(), "child of a tree node"), baseId, isVirtual))
            return found;
    return nullptr;
}

std::optional<PId> TreeNodeSource::parameterPId(const TreeNodeSource* node, uint32_t baseId, bool isVirtual)
{
    const TreeNodeSource* found = find(node, baseId, isVirtual);
    if (!found)
        return std::nullopt;
    // find returns nothing but nodes with a parameter, so this dereference needs no test.
    return found->parameter()->pid();
}

TreeNodeSource* TreeNodeSource::findNavEntity(const TreeNodeSource* node, uint8_t entityId, bool isFunction)
{
    for (const std::shared_ptr<TreeNodeSource>& child : notNull(node, "TreeNodeSource::findNavEntity node")->children()) {
        const TreeNodeData_NavEntity* entity = child->data() ? child->data()->asNavEntity() : nullptr;
        // The id alone does not decide: profile 3 and function 3 differ by isFunction. A child is
        // tested before its own subtree.
        if (entity && entity->entityId() == entityId && entity->isFunction() == isFunction)
            return child.get();
        if (TreeNodeSource* found = findNavEntity(child.get(), entityId, isFunction))
            return found;
    }
    return nullptr;
}

TreeNodeData_Parameter* TreeNodeSource::firstParameterData(const TreeNodeSource* node)
{
    notNull(node, "TreeNodeSource::firstParameterData node");
    // A parameter payload that holds null is passed over, so a non-null result leads to a
    // parameter.
    if (TreeNodeData_Parameter* own = node->data() ? node->data()->asParameter() : nullptr; own && own->parameter())
        return own;
    for (const std::shared_ptr<TreeNodeSource>& child : node->children())
        if (TreeNodeData_Parameter* found = firstParameterData(child.get()))
            return found;
    return nullptr;
}

void TreeNodeSource::parameters(std::vector<std::shared_ptr<Parameter>>& into) const
{
    // The vector is not cleared, so several subtrees can be gathered in one. This node's own
    // parameter is left out.
    for (const std::shared_ptr<TreeNodeSource>& child : children()) {
        if (std::shared_ptr<Parameter> own = child->parameter())
            into.push_back(std::move(own));
        child->parameters(into);
    }
}

ParameterProperties TreeNodeSource::evaluatePropertyHook(const TreeNodeSource* changed,
                                                         const ParameterProperties& changes) const
{
    notNull(changed, "TreeNodeSource::evaluatePropertyHook changed node");
    // The result is handed back unapplied; the tree source applies and announces it. An empty one
    // ends the chain there.
    if (!m_propertyHook)
        return {};
    return m_propertyHook(changed, this, changes);
}

void TreeNodeSource::dataChanged(const ParameterProperties& changes)
{
    // The parent passes the report on, so a root, having none, announces nothing.
    if (TreeNodeSource* up = parent())
        up->childChanged(this, changes);
}

void TreeNodeSource::childChanged(TreeNodeSource* node, const ParameterProperties& changes)
{
    // The lock fails for a node made without tree source and while the tree source is being
    // destroyed; the report is then dropped.
    if (const std::shared_ptr<TreeSource> tree = m_treeSource.lock())
        tree->onChildChanged(node, changes);
}

void TreeNodeSource::childAdded(TreeNodeSource* parent, TreeNodeSource* node, uint position)
{
    if (const std::shared_ptr<TreeSource> tree = m_treeSource.lock())
        tree->onChildAdded(parent, node, position);
}

void TreeNodeSource::childRemoved(TreeNodeSource* parent, TreeNodeSource* node, uint position)
{
    if (const std::shared_ptr<TreeSource> tree = m_treeSource.lock())
        tree->onChildRemoved(parent, node, position);
}

bool isFunctionNode(const std::shared_ptr<TreeNodeSource>& node)
{
    const TreeNodeData_NavEntity* entity = node && node->data() ? node->data()->asNavEntity() : nullptr;
    return entity && entity->isFunction();
}

} // namespace Kivo
