/*
 * Feeds typed, change-checked values to QML from one bound node. Binding, unbinding and the node's
 * own change signal all end in update, which picks the watched roles out of a property map,
 * converts each QVariant and hands it to a setter. The setters hold the comparison, so a map with
 * unchanged values causes no notification. The node is held weakly, and its destroyed signal leads
 * back through setNode to the defaults.
 */
#include "gui/tree/TreeNodeSinkWrapper.h"

#include "gui/tree/TreeNodeSink.h"

using Kivo::ParameterProperties;
using Role = Kivo::ParameterPropertyRole;

namespace {

QString textOf(const QVariant& value)
{
    if (value.userType() == QMetaType::QString)
        return value.toString();
    // An invalid QVariant, which a node returns for an absent property, converts to nothing and so
    // yields the empty text.
    return value.canConvert<QString>() ? value.toString() : QString();
}

bool flagOf(const QVariant& value)
{
    if (value.userType() == QMetaType::Bool)
        return value.toBool();
    return value.canConvert<bool>() ? value.toBool() : false;
}

uint uidOf(const QVariant& value)
{
    if (value.userType() == QMetaType::UInt)
        return value.toUInt();
    // A value that doesn't convert gives 0, the same uid as the unbound state.
    bool ok = false;
    const uint uid = value.toUInt(&ok);
    return ok ? uid : 0;
}

} // namespace

const ParameterProperties& TreeNodeSinkWrapper::defaultProperties()
{
    static const ParameterProperties defaults{
        {Role::Name, QString()},
        {Role::DisplayValue, QString()},
        {Role::PlaceHolderValue, QString()},
        {Role::Dirty, false},
        {Role::IsAccessLevelCompliant, false},
        {Role::TreeUID, 0u},
    };
    return defaults;
}

TreeNodeSinkWrapper::TreeNodeSinkWrapper(QObject* parent)
    : QObject(parent)
{
}

void TreeNodeSinkWrapper::setNode(const std::shared_ptr<TreeNodeSink>& node)
{
    // Starting from the defaults lets a null node take the same path: nothing overwrites them, and
    // update then resets the fields.
    ParameterProperties values = defaultProperties();
    // Without this the old node would keep writing its values here after a rebind. When called
    // through destroyed, the weak pointer has already expired and Qt drops the connections itself.
    if (const std::shared_ptr<TreeNodeSink> previous = m_node.lock())
        disconnect(previous.get(), nullptr, this, nullptr);
    m_node = node;
    if (node) {
        // The keys of the defaults decide which roles are read.
        for (auto& [role, value] : values)
            value = node->property(role);
        connect(node.get(), &TreeNodeSink::dataChanged, this, &TreeNodeSinkWrapper::update);
        connect(node.get(), &QObject::destroyed, this, &TreeNodeSinkWrapper::clearNode);
    }
    update(values);
}

void TreeNodeSinkWrapper::clearNode()
{
    setNode(nullptr);
}

void TreeNodeSinkWrapper::update(const ParameterProperties& changes)
{
    // Null means the role isn't among the changes, so its field keeps its value.
    const auto found = [&changes](Role role) -> const QVariant* {
        const auto at = changes.find(role);
        return at == changes.end() ? nullptr : &at->second;
    };
    if (const QVariant* value = found(Role::Name))
        setName(textOf(*value));
    if (const QVariant* value = found(Role::DisplayValue))
        setDisplayvalue(textOf(*value));
    if (const QVariant* value = found(Role::PlaceHolderValue))
        setPlaceholdervalue(textOf(*value));
    if (const QVariant* value = found(Role::Dirty))
        setDirty(flagOf(*value));
    if (const QVariant* value = found(Role::IsAccessLevelCompliant))
        setCompliant(flagOf(*value));
    if (const QVariant* value = found(Role::TreeUID))
        setTreeUid(uidOf(*value));
}

bool TreeNodeSinkWrapper::setName(const QString& text)
{
    if (text == m_name)
        return false;
    // Stored before the signal, so a slot that reads the property back gets the new text.
    m_name = text;
    emit nameChanged(m_name);
    return true;
}

bool TreeNodeSinkWrapper::setDisplayvalue(const QString& text)
{
    if (text == m_displayValue)
        return false;
    m_displayValue = text;
    emit displayvalueChanged(m_displayValue);
    return true;
}

bool TreeNodeSinkWrapper::setPlaceholdervalue(const QString& text)
{
    if (text == m_placeholderValue)
        return false;
    m_placeholderValue = text;
    emit placeholdervalueChanged(m_placeholderValue);
    return true;
}

void TreeNodeSinkWrapper::setDirty(bool dirty)
{
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(m_dirty);
}

void TreeNodeSinkWrapper::setCompliant(bool compliant)
{
    if (compliant == m_compliant)
        return;
    m_compliant = compliant;
    emit isaccesslevelcompliantChanged(m_compliant);
}

void TreeNodeSinkWrapper::setTreeUid(uint uid)
{
    if (uid == m_treeUid)
        return;
    m_treeUid = uid;
    emit treeuidChanged(int(m_treeUid));
}
