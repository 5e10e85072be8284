/*
 * Rejects statistics rows by one boolean role, looked up by name in the source.
 */
#include "gui/diagnostics/StatsFilterProxyModel.h"

StatsFilterProxyModel::StatsFilterProxyModel(QObject* parent)
    : RoleFilterProxyModel(parent)
{
}

int StatsFilterProxyModel::filterIndex(const QModelIndex& sourceIndex) const
{
    return sourceIndex.data(m_isHiddenRole).toBool() ? Reject : Accept;
}

void StatsFilterProxyModel::resolveRoles(QAbstractItemModel* source)
{
    // Without the role, -1 yields an invalid value, which reads as false.
    m_isHiddenRole = source->roleNames().key(QByteArrayLiteral("isHidden"), -1);
}
