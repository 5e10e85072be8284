// The parameter's property cache, the single-role setters, the change
// emission and the QML invokables that set limits and defaults.
#include "KivoCommon/kivoparams/kinds/Parameter.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include <QMetaMethod>

#include <algorithm>

namespace Kivo {

namespace {
using Role = ParameterPropertyRole;
} // namespace

QVariant Parameter::property(ParameterPropertyRole role) const
{
    const QVariant* cached = findProperty(role);
    return cached ? *cached : QVariant();
}

ParameterProperties Parameter::properties() const
{
    ParameterProperties fresh;
    doPropertiesHook(fresh);
    return fresh;
}

void Parameter::emitDataChanged(const ParameterProperties& changes)
{
    for (const auto& [role, value] : changes)
        m_properties.set(role, value);
    if (!changes.empty())
        publish(changes);
}

void Parameter::publish(const ParameterProperties& changes)
{
    if (m_treeNodes.size() == 1) {
        m_treeNodes.front()->dataChanged(changes);
    } else if (!m_treeNodes.empty()) {
        // A copy: a node told may leave, or another come, meanwhile.
        const std::vector<TreeNodeSource*> nodes = m_treeNodes;
        for (TreeNodeSource* node : nodes) {
            if (std::find(m_treeNodes.begin(), m_treeNodes.end(), node) != m_treeNodes.end())
                node->dataChanged(changes);
        }
    }
    if (m_heardBy) {
        const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
        if (set.get() == m_heardBy)
            set->hearParameterChange(*this, changes);
    }
    emit dataChanged(changes);
}

void Parameter::addTreeNode(TreeNodeSource* node)
{
    if (node && std::find(m_treeNodes.begin(), m_treeNodes.end(), node) == m_treeNodes.end())
        m_treeNodes.push_back(node);
}

void Parameter::removeTreeNode(TreeNodeSource* node)
{
    m_treeNodes.erase(std::remove(m_treeNodes.begin(), m_treeNodes.end(), node), m_treeNodes.end());
}

void Parameter::refreshProperties()
{
    emitDataChanged(properties());
}

namespace {

// QVariant's operator== for two values of one simple type, without its
// general comparison (most single roles are flags and levels).
bool sameValue(const QVariant& a, const QVariant& b)
{
    const int type = a.userType();
    if (type == b.userType()) {
        switch (type) {
        case QMetaType::Bool: return a.toBool() == b.toBool();
        case QMetaType::Int: return a.toInt() == b.toInt();
        case QMetaType::UInt: return a.toUInt() == b.toUInt();
        default: break;
        }
    }
    return a == b;
}

} // namespace

bool Parameter::updateProperty(ParameterPropertyRole role, const QVariant& value)
{
    const QVariant* cached = m_properties.find(role);
    if (cached && sameValue(*cached, value))
        return false;
    m_properties.set(role, value);
    return true;
}

bool Parameter::setSingleRole(ParameterPropertyRole role, const QVariant& value)
{
    if (!updateProperty(role, value))
        return false;
    // A parameter neither in a tree nor in a finalised set has no receiver: no
    // payload to build.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Parameter::dataChanged);
    if (!m_treeNodes.empty() || m_heardBy || isSignalConnected(signal))
        publish(ParameterProperties{{role, value}});
    return true;
}

bool Parameter::setReadOnly(bool readOnly)
{
    return setSingleRole(Role::ReadOnly, readOnly);
}

bool Parameter::setVisible(bool visible)
{
    return setSingleRole(Role::Hidden, !visible);
}

bool Parameter::setLiveUpdatable(bool liveUpdatable)
{
    return setSingleRole(Role::LiveUpdatable, liveUpdatable);
}

bool Parameter::setAccessLevel(int accessLevel)
{
    return setSingleRole(Role::AccessLevel, accessLevel);
}

void Parameter::emitChanges(const ChangeFlags& flags)
{
    emitChangedRoles(flags, !m_propertiesDeferred);
}

void Parameter::emitWrittenStateChanges(const ChangeFlags& flags)
{
    emitChangedRoles(flags, !m_propertiesDeferred && propertiesFollowWrittenState());
}

void Parameter::emitChangedRoles(const ChangeFlags& flags, bool withProperties)
{
    ParameterProperties changes = withProperties ? properties() : ParameterProperties();
    if (flags.value)
        changes[Role::ValueRevision] = uint(property(Role::ValueRevision).toUInt() + 1u);
    if (flags.validity)
        changes[Role::Valid] = isValid();
    if (flags.dirty)
        changes[Role::Dirty] = isDirty();
    if (flags.status)
        changes[Role::ValidationStatus] = m_validationStatus.toVariant();
    emitDataChanged(changes);
}

void Parameter::updateBoolProperty(const Parameter& parameter, ParameterProperties& changes,
                                   ParameterPropertyRole role, bool value)
{
    const QVariant* cached = parameter.findProperty(role);
    // A cached bool compares directly; any other type as QVariant does.
    if (cached && cached->userType() == QMetaType::Bool) {
        if (cached->toBool() != value)
            changes[role] = value;
        return;
    }
    if (!cached || !cached->isValid() || *cached != QVariant(value))
        changes[role] = value;
}

void Parameter::putTextIfChanged(ParameterProperties& changes, ParameterPropertyRole role, const QString& text) const
{
    const QVariant* cached = findProperty(role);
    if (!cached || !cached->isValid() || cached->toString() != text)
        changes[role] = text;
}

void Parameter::setToDefault()
{
    const ParameterDefinition& definition = metaData();
    switch (definition.displayType) {
    case Enums::ParamDisplayType_Q15_16:
        setValue(QVariant::fromValue(definition.defaultValue));
        break;
    case Enums::ParamDisplayType_Boolean:
        setValue(QVariant(definition.defaultValue.toBool()));
        break;
    case Enums::ParamDisplayType_Blob:
        setValue(QVariant(definition.blobDefault));
        break;
    case Enums::ParamDisplayType_Enum:
        setValue(QVariant(int(definition.defaultValue.toUInt())));
        break;
    case Enums::ParamDisplayType_NewRuleCell:
        setWordValue(definition.defaultValue);
        break;
    default:
        break;
    }
}

void Parameter::setToMin()
{
    setValue(property(Role::MinValue));
}

void Parameter::setToMax()
{
    setValue(property(Role::MaxValue));
}

} // namespace Kivo
