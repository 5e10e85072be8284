#include "gui/tree/HiddenAndAccessLevelFilterProxy.h"

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

using Role = Kivo::ParameterPropertyRole;

HiddenAndAccessLevelFilterProxy::HiddenAndAccessLevelFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void HiddenAndAccessLevelFilterProxy::setFilterActive(bool active)
{
    if (active == m_filterActive)
        return;
    m_filterActive = active;
    invalidateFilter();
}

bool HiddenAndAccessLevelFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return true;
    const QModelIndex row = source->index(sourceRow, 0, sourceParent);
    if (!row.data(Kivo::itemModelRole(Role::IsAccessLevelCompliant)).toBool()
        || row.data(Kivo::itemModelRole(Role::Hidden)).toBool())
        return false;
    return !m_filterActive || row.data(Kivo::itemModelRole(Role::SearchResult)).toInt() != 0;
}
