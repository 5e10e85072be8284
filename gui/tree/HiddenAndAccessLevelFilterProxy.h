#pragma once

#include <QSortFilterProxyModel>

// Shows the rows of a parameter list the user may see: compliant with the
// user's access level and not hidden; while the filter is active, also only
// the search hits (SearchResult not 0: the node or a descendant matches).
// Rows are filtered again whenever the source changes a row's data.
//
// Thread affinity: GUI thread.
class HiddenAndAccessLevelFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit HiddenAndAccessLevelFilterProxy(QObject* parent = nullptr);

    bool filterActive() const { return m_filterActive; }
    Q_INVOKABLE void setFilterActive(bool active);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_filterActive = false;
};
