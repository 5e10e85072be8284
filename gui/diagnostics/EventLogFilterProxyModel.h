#pragma once

#include "gui/models/RoleFilterProxyModel.h"

#include <QString>

// The filter box of the event list. An error row is shown when the box
// holds a fault code it matches (codeMatches); every other row, and an
// error that does not match, is left to the text filter over the roles the
// page installs ("name" and "module"). The subcode never takes part.
//
// Thread affinity: GUI thread, as its source.
class EventLogFilterProxyModel : public RoleFilterProxyModel
{
    Q_OBJECT

public:
    explicit EventLogFilterProxyModel(QObject* parent = nullptr);

    // Whether an error's code matches the filter text: ":" matches every
    // code; otherwise spaces, ";" and ":" are dropped, a leading "C" or
    // "FC" (any case) asks for codes that start with the rest (all codes
    // when nothing follows), and any other text for codes that contain it.
    static bool codeMatches(int code, const QString& filterText);

protected:
    int filterIndex(const QModelIndex& sourceIndex) const override;
    void resolveRoles(QAbstractItemModel* source) override;

private:
    int m_codeRole = -1;
    int m_isErrorRole = -1;
};
