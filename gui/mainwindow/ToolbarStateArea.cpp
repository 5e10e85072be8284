/*
 * Maps a connection state to a toolbar area and an icon. Both public methods ask the same choose
 * function and each returns one half of its answer, so with equal arguments the area and the icon
 * always belong together.
 */
#include "gui/mainwindow/ToolbarStateArea.h"

#include "KivoCommon/CommonDefs.h"

namespace {

struct Choice
{
    ToolbarStateArea::Area area;
    const char* icon;
};

Choice choose(int state, int systemKind, bool connectionDocument)
{
    // Tested before the state, so that this kind of system never reaches the live-edit or
    // searching cases below.
    if (systemKind == CommonDefs::ZephraSystem) {
        if (state == CommonDefs::ConnectionState_PoweredOff)
            return {ToolbarStateArea::Area_BulkEdit, "bulkedit"};
        return {ToolbarStateArea::Area_NotConnected, "bulkedit"};
    }
    switch (state) {
    case CommonDefs::ConnectionState_Reconnecting:
        return {ToolbarStateArea::Area_None, "searching"};
    case CommonDefs::ConnectionState_LiveUpdate:
        // A live connection alone is not enough: without the connection document the bulk-edit
        // area shows.
        if (connectionDocument)
            return {ToolbarStateArea::Area_LiveEdit, "liveedit"};
        return {ToolbarStateArea::Area_BulkEdit, "bulkedit"};
    case CommonDefs::ConnectionState_BulkEdit:
        return {ToolbarStateArea::Area_BulkEdit, "bulkedit"};
    case CommonDefs::ConnectionState_PoweredOff:
        return {ToolbarStateArea::Area_PoweredOff, "poweredoff"};
    // States without a case of their own count as not connected.
    default:
        return {ToolbarStateArea::Area_NotConnected, "notconnected"};
    }
}

} // namespace

int ToolbarStateArea::area(int state, int systemKind, bool connectionDocument)
{
    return choose(state, systemKind, connectionDocument).area;
}

QString ToolbarStateArea::iconName(int state, int systemKind, bool connectionDocument)
{
    return QString::fromLatin1(choose(state, systemKind, connectionDocument).icon);
}
