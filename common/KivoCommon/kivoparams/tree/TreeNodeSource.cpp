#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"

#include <atomic>

namespace Kivo {

namespace {

// Node UIDs are never reused within a process; 0 and 1 are never given.
TreeNodeSource::UID takeNextUid()
{
    static std::atomic<TreeNodeSource::UID> nextUid{2};
    return nextUid.fetch_add(1);
}

} // namespace

TreeNodeSource::TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource)
    : m_treeSource(treeSource)
    , m_uid(takeNextUid())
{
    if (treeSource)
        treeSource->registerNode(this);
}

TreeNodeSource::TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::shared_ptr<Parameter> parameter)
    : TreeNodeSource(treeSource)
{
    m_data = std::make_unique<TreeNodeData_Parameter>(std::move(parameter));
    linkParameter();
}

TreeNodeSource::TreeNodeSource(const std::shared_ptr<TreeSource>& treeSource, std::unique_ptr<TreeNodeData> data)
    : TreeNodeSource(treeSource)
{
    m_data = std::move(data);
    linkParameter();
}

TreeNodeSource::~TreeNodeSource()
{
    if (const std::shared_ptr<Parameter> own = parameter())
        own->setTreeUid(0);
    // The index never names a node that no longer exists.
    if (const std::shared_ptr<TreeSource> tree = m_treeSource.lock())
        tree->forgetNode(m_uid);
}

void TreeNodeSource::linkParameter()
{
    if (const std::shared_ptr<Parameter> own = parameter())
        own->setTreeUid(m_uid);
}

std::shared_ptr<Parameter> TreeNodeSource::parameter() const
{
    const auto* parameterData = dynamic_cast<const TreeNodeData_Parameter*>(m_data.get());
    return parameterData ? parameterData->parameter() : nullptr;
}

void TreeNodeSource::appendChild(std::shared_ptr<TreeNodeSource> child)
{
    notNull(child.get(), "TreeNodeSource::appendChild child");
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

std::shared_ptr<TreeNodeSource> TreeNodeSource::takeChild(int index)
{
    if (index < 0 || size_t(index) >= m_children.size())
        return nullptr;
    std::shared_ptr<TreeNodeSource> child = std::move(m_children[size_t(index)]);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return child;
}

ParameterProperties TreeNodeSource::evaluatePropertyHook(const TreeNodeSource* changed,
                                                         const ParameterProperties& changes) const
{
    notNull(changed, "TreeNodeSource::evaluatePropertyHook changed node");
    if (!m_propertyHook)
        return {};
    return m_propertyHook(changed, this, changes);
}

} // namespace Kivo
