#pragma once

#include <QObject>
#include <QString>

// Which part the main toolbar shows on its left for a connection state, and
// the name of the animated state icon over it. A chair of the register
// family can never be edited live: it shows the bulk-edit area only while
// powered off and the not-connected area otherwise, always with the
// bulk-edit icon. While reconnecting no area shows, only the searching icon.
//
// Thread affinity: GUI thread (a QML helper without state).
class ToolbarStateArea : public QObject
{
    Q_OBJECT

public:
    enum Area {
        Area_None = 0,
        Area_BulkEdit,
        Area_LiveEdit,
        Area_NotConnected,
        Area_PoweredOff,
    };
    Q_ENUM(Area)

    using QObject::QObject;

    // state: a CommonDefs::ConnectionState; systemKind: a CommonDefs::SystemKind.
    Q_INVOKABLE static int area(int state, int systemKind, bool connectionDocument);
    Q_INVOKABLE static QString iconName(int state, int systemKind, bool connectionDocument);
};
