#include "gui/diagnostics/EventLogHiddenFilterProxyModel.h"

EventLogHiddenFilterProxyModel::EventLogHiddenFilterProxyModel(QObject* parent)
    : RoleFilterProxyModel(parent)
{
}

int EventLogHiddenFilterProxyModel::filterIndex(const QModelIndex& sourceIndex) const
{
    return sourceIndex.data(m_isHiddenRole).toBool() ? Reject : Accept;
}

void EventLogHiddenFilterProxyModel::resolveRoles(QAbstractItemModel* source)
{
    // A name the source lacks gives no role: its value is invalid, so not hidden.
    m_isHiddenRole = source->roleNames().key(QByteArrayLiteral("isHidden"), -1);
}
