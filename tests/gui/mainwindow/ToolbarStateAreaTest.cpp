/*
 * Checks the table that turns connection state, system family and kind of document into a toolbar
 * area and an icon name. Both functions take the same three inputs and are checked side by side,
 * since area and icon do not follow from each other: the register family keeps the bulk edit icon
 * even where its area says not connected.
 */
#include "gui/mainwindow/ToolbarStateArea.h"

#include "KivoCommon/CommonDefs.h"

#include <gtest/gtest.h>

TEST(ToolbarStateArea, EachStateAndFamilyPicksItsAreaAndIcon)
{
    using A = ToolbarStateArea;
    struct Case
    {
        int state;
        int kind;
        bool connection;
        int area;
        const char* icon;
    };
    const int reg = CommonDefs::ZephraSystem;
    const int own = CommonDefs::KivoSystem;
    // Both the flag and the family matter: a live state gives live edit for the chair's own
    // document, bulk edit for a file, and not connected for the register family. The unknown state
    // 99 falls back to not connected.
    const Case cases[] = {
        // The register family: bulk edit only while powered off, never live.
        {CommonDefs::ConnectionState_PoweredOff, reg, true, A::Area_BulkEdit, "bulkedit"},
        {CommonDefs::ConnectionState_LiveUpdate, reg, true, A::Area_NotConnected, "bulkedit"},
        {CommonDefs::ConnectionState_BulkEdit, reg, false, A::Area_NotConnected, "bulkedit"},
        {CommonDefs::ConnectionState_NotConnected, reg, false, A::Area_NotConnected, "bulkedit"},
        {CommonDefs::ConnectionState_Reconnecting, reg, true, A::Area_NotConnected, "bulkedit"},
        {CommonDefs::ConnectionState_Reconnecting, own, true, A::Area_None, "searching"},
        {CommonDefs::ConnectionState_LiveUpdate, own, true, A::Area_LiveEdit, "liveedit"},
        // A file is edited in bulk even while the chair is live.
        {CommonDefs::ConnectionState_LiveUpdate, own, false, A::Area_BulkEdit, "bulkedit"},
        {CommonDefs::ConnectionState_BulkEdit, own, false, A::Area_BulkEdit, "bulkedit"},
        {CommonDefs::ConnectionState_BulkEdit, CommonDefs::UnknownSystem, true, A::Area_BulkEdit, "bulkedit"},
        {CommonDefs::ConnectionState_PoweredOff, own, true, A::Area_PoweredOff, "poweredoff"},
        {CommonDefs::ConnectionState_NotConnected, own, false, A::Area_NotConnected, "notconnected"},
        {99, own, true, A::Area_NotConnected, "notconnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " kind " << c.kind << " connection " << c.connection);
        EXPECT_EQ(A::area(c.state, c.kind, c.connection), c.area);
        EXPECT_EQ(A::iconName(c.state, c.kind, c.connection).toStdString(), c.icon);
    }
}
