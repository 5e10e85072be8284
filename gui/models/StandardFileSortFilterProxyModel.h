#pragma once

#include "gui/models/RoleFilterProxyModel.h"

#include <QCollator>

// The recent-files list as the files pane shows it ("filesModel"): filtered
// on the displayed path, newest first, files opened at the same moment in
// the collator's order of their displayed paths.
//
// Thread affinity: GUI thread only.
class StandardFileSortFilterProxyModel : public RoleFilterProxyModel
{
    Q_OBJECT

public:
    explicit StandardFileSortFilterProxyModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    void applyInitialSort() override;

private:
    QCollator m_collator;
};
