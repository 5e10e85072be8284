#include "gui/tree/SinglePropertyTreeNodeSinkWrapper.h"

#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeRoles.h"

#include "KivoCommon/ParameterTreeRoles.h"

#include <algorithm>

SinglePropertyTreeNodeSinkWrapper::SinglePropertyTreeNodeSinkWrapper(QObject* parent)
    : QObject(parent)
{
}

void SinglePropertyTreeNodeSinkWrapper::setNode(const std::shared_ptr<TreeNodeSink>& node, const QByteArray& roleName)
{
    if (const std::shared_ptr<TreeNodeSink> previous = m_node.lock())
        disconnect(previous.get(), nullptr, this, nullptr);
    // The lowest matching role: the table is a hash, so its order says nothing.
    int role = -1;
    const QHash<int, QByteArray>& roles = parameterTreeRoleNames();
    for (auto at = roles.constBegin(); at != roles.constEnd(); ++at)
        if (at.value() == roleName && (role < 0 || at.key() < role))
            role = at.key();
    if (role < TreeRoles::FirstProperty) {
        m_node.reset();
        return;
    }
    m_property = TreeRoles::roleToParameterProperty(role);
    m_node = node;
    if (!node)
        return;
    connect(node.get(), &TreeNodeSink::dataChanged, this, &SinglePropertyTreeNodeSinkWrapper::onDataChanged);
    setValue(node->property(m_property));
}

void SinglePropertyTreeNodeSinkWrapper::onDataChanged(const Kivo::ParameterProperties& changes)
{
    const auto found = changes.find(m_property);
    if (found != changes.end())
        setValue(found->second);
}

void SinglePropertyTreeNodeSinkWrapper::setValue(const QVariant& value)
{
    if (value == m_value && value.isValid() == m_value.isValid())
        return;
    m_value = value;
    emit valueChanged(m_value);
}
