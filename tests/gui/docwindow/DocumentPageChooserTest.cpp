/*
 * Runs tables of inputs through the static functions of DocumentPageChooser and compares the
 * strings they return. The first table maps a display type and an identifier to a QML page, the
 * second maps three navigation flags to a label id and a message id. In both, an empty string
 * means that there is nothing to show.
 */
#include "gui/docwindow/DocumentPageChooser.h"

#include "KivoCommon/CommonDefs.h"

#include <gtest/gtest.h>

TEST(DocumentPageChooser, PageFollowsTheDisplayTypeAndTheCustomEntrysIdentifier)
{
    struct Case
    {
        int displayType;
        int identifier;
        const char* page;
    };
    const int custom = CommonDefs::TreeNodeDisplayType_CustomType;
    // The display type is looked at first: -1 gives no page even with the Home identifier, which
    // does have a page under the custom type. Under the custom type an identifier without a page,
    // such as 0 or -1, gives an empty string.
    const Case cases[] = {
        {-1, CommonDefs::MetaProfileId_Home, ""},
        {custom, CommonDefs::MetaProfileId_Home, "home/HomePage.qml"},
        {custom, CommonDefs::MetaProfileId_Custom_ChairLogs, "diagnostics/DiagnosticsPage.qml"},
        {custom, 0, ""},
        {custom, -1, ""},
        {custom, CommonDefs::MetaProfileId_Custom_Functions, "tree/ParameterTreeScreen.qml"},
        // Only a custom entry is looked up by identifier.
        {CommonDefs::TreeNodeDisplayType_Function, CommonDefs::MetaProfileId_Home, "tree/ParameterTreeScreen.qml"},
        {CommonDefs::TreeNodeDisplayType_Parameter, 0, "tree/ParameterTreeScreen.qml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentPageChooser::pageFor(c.displayType, c.identifier).toStdString(), c.page)
            << c.displayType << " / " << c.identifier;
}

TEST(DocumentPageChooser, NavigationKindIsNamedOnlyWhenItIsUnambiguous)
{
    struct Case
    {
        bool flexible, constrained, fixed;
        const char* label;
        const char* message;
    };
    // Flexible and constrained together are ambiguous and give empty texts, whatever the fixed
    // flag says. Fixed gives way to either of the other two: flexible with fixed is named
    // flexible, and fixed is named only when it stands alone.
    const Case cases[] = {
        {true, false, false, "qdx.napi.flexible_navigation", "gui.status.flexible_navigation"},
        {true, false, true, "qdx.napi.flexible_navigation", "gui.status.flexible_navigation"},
        {true, true, false, "", ""},
        {true, true, true, "", ""},
        {false, true, true, "qdx.napi.constrained_navigation", "gui.status.constrained_navigation"},
        {false, false, true, "qdx.napi.fixed_navigation", "gui.status.fixed_navigation"},
        {false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flexible << c.constrained << c.fixed);
        EXPECT_EQ(DocumentPageChooser::navigationLabel(c.flexible, c.constrained, c.fixed).toStdString(), c.label);
        EXPECT_EQ(DocumentPageChooser::navigationMessage(c.flexible, c.constrained, c.fixed).toStdString(), c.message);
    }
}
