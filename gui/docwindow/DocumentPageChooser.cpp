/*
 * Turns a tree node into a page name, and three navigation flags into a label id and a message id.
 * Both navigation methods use the same helper, so label and message cannot name different kinds.
 * Empty strings stand for no page or no kind.
 */
#include "gui/docwindow/DocumentPageChooser.h"

#include "KivoCommon/CommonDefs.h"

namespace {

struct NavigationKind
{
    const char* label;
    const char* message;
};

// Tested in order, so the earlier kind wins: constrained and fixed together give constrained,
// flexible and fixed together give flexible.
NavigationKind navigationKind(bool flexible, bool constrained, bool fixed)
{
    if (flexible && !constrained)
        return {"qdx.napi.flexible_navigation", "gui.status.flexible_navigation"};
    if (flexible && constrained)
        return {"", ""};
    if (constrained)
        return {"qdx.napi.constrained_navigation", "gui.status.constrained_navigation"};
    if (fixed)
        return {"qdx.napi.fixed_navigation", "gui.status.fixed_navigation"};
    return {"", ""};
}

} // namespace

QString DocumentPageChooser::pageFor(int displayType, int identifier)
{
    if (displayType == -1)
        return {};
    // The identifier matters for custom nodes only; other nodes share the tree page.
    if (displayType != CommonDefs::TreeNodeDisplayType_CustomType)
        return QStringLiteral("tree/ParameterTreeScreen.qml");
    switch (identifier) {
    case 0:
    case -1:
        return {};
    case CommonDefs::MetaProfileId_Home:
        return QStringLiteral("home/HomePage.qml");
    case CommonDefs::MetaProfileId_Custom_ChairLogs:
        return QStringLiteral("diagnostics/DiagnosticsPage.qml");
    default:
        return QStringLiteral("tree/ParameterTreeScreen.qml");
    }
}

QString DocumentPageChooser::navigationLabel(bool flexible, bool constrained, bool fixed)
{
    return QLatin1String(navigationKind(flexible, constrained, fixed).label);
}

QString DocumentPageChooser::navigationMessage(bool flexible, bool constrained, bool fixed)
{
    return QLatin1String(navigationKind(flexible, constrained, fixed).message);
}
