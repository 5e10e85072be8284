#pragma once

#include <QObject>
#include <QVariantList>

// Where the second menu's selection goes after a profile or function was
// deleted from the rows it lists. Rows are given as their tree display
// types (CommonDefs::TreeNodeDisplayType) in list order, with the rows that
// are part of the attendant profile.
//
// Thread affinity: GUI thread (stateless; QML creates one per toolbar).
class NavigationSelection : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The row index to select after deleting the row at deleted (still
    // listed); -1 to leave the selection alone (one row or none, or a
    // deleted index outside the list).
    Q_INVOKABLE static int afterDelete(const QVariantList& displayTypes, const QVariantList& attendantRows,
                                       int deleted);
};
