/*
 * Sorts devices by status, then time of last connection, then name. The role numbers that lessThan
 * reads come from resolveRoles, which looks them up by name in the source model.
 */
#include "gui/devices/DeviceSortFilterProxyModel.h"

#include <QDateTime>

DeviceSortFilterProxyModel::DeviceSortFilterProxyModel(QObject* parent)
    : RoleFilterProxyModel(parent)
    , m_collator(QLocale())
{
}

void DeviceSortFilterProxyModel::resolveRoles(QAbstractItemModel* source)
{
    const QHash<int, QByteArray> names = source->roleNames();
    m_lastConnectedRole = names.key(QByteArrayLiteral("lastConnected"), 0);
    m_statusRole = names.key(QByteArrayLiteral("status"), 0);
    m_nameRole = names.key(QByteArrayLiteral("name"), 0);
}

void DeviceSortFilterProxyModel::applyInitialSort()
{
    // Ascending is required, as lessThan already encodes the wanted direction for each key.
    sort(0, Qt::AscendingOrder);
}

bool DeviceSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int leftStatus = left.data(m_statusRole).toInt();
    const int rightStatus = right.data(m_statusRole).toInt();
    // The lower status number comes first, and time counts only between equal ones.
    if (leftStatus != rightStatus)
        return leftStatus < rightStatus;
    const QDateTime leftTime = left.data(m_lastConnectedRole).toDateTime();
    const QDateTime rightTime = right.data(m_lastConnectedRole).toDateTime();
    // Reversed on purpose, so that the later time sorts first.
    if (leftTime != rightTime)
        return leftTime > rightTime;
    return m_collator.compare(left.data(m_nameRole).toString(), right.data(m_nameRole).toString()) < 0;
}
