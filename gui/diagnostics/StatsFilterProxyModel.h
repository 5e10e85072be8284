#pragma once

#include "gui/models/RoleFilterProxyModel.h"

// Drops the statistics marked hidden, in the container's order. A source
// without the "isHidden" role shows every row.
//
// Thread affinity: GUI thread, as its source.
class StatsFilterProxyModel : public RoleFilterProxyModel
{
    Q_OBJECT

public:
    explicit StatsFilterProxyModel(QObject* parent = nullptr);

protected:
    int filterIndex(const QModelIndex& sourceIndex) const override;
    void resolveRoles(QAbstractItemModel* source) override;

private:
    int m_isHiddenRole = -1;
};
