#pragma once

#include "gui/models/QmlTypeBase.h"

#include <QAbstractListModel>

class SystemSummaryListModel;

// The system summary of one document: the list of its modules, angle
// sensors, function keys and access key, which follows the document's
// System from the moment it is found.
//
// Thread affinity: GUI thread (see QmlTypeBase).
class SystemSummaryModel : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel* systemSummaryListModel READ systemSummaryListModel NOTIFY
                   systemSummaryListModelChanged)

public:
    explicit SystemSummaryModel(QObject* parent = nullptr);

    QAbstractListModel* systemSummaryListModel() const;
    SystemSummaryListModel* listModel() const { return m_list; }

signals:
    // Declared for QML's bindings; the list model never changes.
    void systemSummaryListModelChanged();

protected:
    void onSystemChanged() override;

private:
    SystemSummaryListModel* m_list;
};
