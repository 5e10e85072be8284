#pragma once

#include "gui/models/RoleFilterProxyModel.h"

#include <QCollator>

// The device list's order and filter: the connected key first, then the
// keys connected before from the most recent, then the discovered ones;
// equal times fall back to the name in the user's locale order. The filter
// box matches the name.
//
// Thread affinity: GUI thread only, as its source model.
class DeviceSortFilterProxyModel : public RoleFilterProxyModel
{
    Q_OBJECT

public:
    explicit DeviceSortFilterProxyModel(QObject* parent = nullptr);

    int statusRole() const { return m_statusRole; }
    int lastConnectedRole() const { return m_lastConnectedRole; }
    int nameRole() const { return m_nameRole; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    void applyInitialSort() override;
    // A role the source lacks becomes role 0, so its rows still sort.
    void resolveRoles(QAbstractItemModel* source) override;

private:
    int m_statusRole = -1;
    int m_lastConnectedRole = -1;
    int m_nameRole = -1;
    QCollator m_collator;
};
