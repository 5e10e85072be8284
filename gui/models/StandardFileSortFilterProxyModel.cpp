#include "gui/models/StandardFileSortFilterProxyModel.h"

#include "gui/models/RecentFilesModel.h"

#include <QDateTime>

StandardFileSortFilterProxyModel::StandardFileSortFilterProxyModel(QObject* parent)
    : RoleFilterProxyModel(parent)
    , m_collator(QLocale())
{
}

bool StandardFileSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QDateTime leftOpened = left.data(RecentFilesModel::LastOpenedRole).toDateTime();
    const QDateTime rightOpened = right.data(RecentFilesModel::LastOpenedRole).toDateTime();
    if (leftOpened == rightOpened) {
        return m_collator.compare(left.data(RecentFilesModel::DisplayFilenameRole).toString(),
                                  right.data(RecentFilesModel::DisplayFilenameRole).toString())
               < 0;
    }
    // Ascending order puts the newest first.
    return leftOpened > rightOpened;
}

void StandardFileSortFilterProxyModel::applyInitialSort()
{
    sort(0, Qt::AscendingOrder);
}
