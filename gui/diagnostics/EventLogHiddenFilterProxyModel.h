#pragma once

#include "gui/models/RoleFilterProxyModel.h"

// Drops the events marked hidden; every other event is left to the text
// filter (which has no roles here, so it passes). A source without the
// "isHidden" role shows every row.
//
// Thread affinity: GUI thread, as its source.
class EventLogHiddenFilterProxyModel : public RoleFilterProxyModel
{
    Q_OBJECT

public:
    explicit EventLogHiddenFilterProxyModel(QObject* parent = nullptr);

protected:
    int filterIndex(const QModelIndex& sourceIndex) const override;
    void resolveRoles(QAbstractItemModel* source) override;

private:
    int m_isHiddenRole = -1;
};
