import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// The home page of a connected chair: statistics and events on the left;
// the names, the configuration summary, the system summary and live
// diagnostics on the right.
Flickable {
    id: connectionPage
    objectName: "homePageConnection"

    // Both columns share the page's width (narrower at the start size);
    // what is below the fold scrolls, with its bar always there.
    readonly property real columnSpacing: width >= 800 ? 50 : 30
    readonly property real rightWidth: Math.min(425, Math.max(260, (width - columnSpacing) * 0.42))
    readonly property real leftWidth: Math.min(450, width - columnSpacing - rightWidth)

    contentWidth: Math.min(row.implicitWidth, width)
    contentHeight: row.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true
    ScrollBar.vertical: ScrollBar {
        objectName: "homeScrollBar"
        policy: connectionPage.contentHeight > connectionPage.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    readonly property string liveDiagnosticsDisabledReason: {
        if (!io.isLiveDiagnosticsAvailable())
            return qsTrId("gui.live_diagnostics.disabled.none_supported")
        var state = typeof globalState !== "undefined" && globalState ? globalState.state : 0
        if (state !== homePage.connectionStateLiveUpdate && state !== homePage.connectionStateBulkEdit)
            return qsTrId("gui.live_diagnostics.disabled.not_in_live_update_or_bulk_edit")
        if (homePage.liveDiagnosticsOpen)
            return qsTrId("gui.live_diagnostics.disabled.already_active")
        return ""
    }

    Row {
        id: row
        spacing: connectionPage.columnSpacing

        Column {
            width: connectionPage.leftWidth
            spacing: 50
            HomePageStats {
                width: parent.width
                visible: homePage.supportsStats
                isFile: false
            }
            HomePageEvents {
                width: parent.width
                isFile: false
            }
            Item { width: 1; height: 20 }
        }

        Column {
            width: connectionPage.rightWidth
            HomePageName {
                objectName: "systemNameField"
                width: parent.width
                param: homePage.systemName
                enabled: homePage.accessLevel > 16
            }
            Item { width: 1; height: 10 }
            HomePageName {
                objectName: "programNameField"
                width: parent.width
                param: homePage.programName
                enabled: homePage.accessLevel >= 16
            }
            Item { width: 1; height: 10 }
            HomePageConfigSummary { width: parent.width }
            Item { width: 1; height: 25 }
            KivoButton {
                objectName: "homeSystemSummaryButton"
                width: parent.width
                text: qsTrId("gui.title.system_summary")
                iconSource: "../res/icons/i-wheelchair.png"
                onCustomClicked: homePage.openSystemSummary(true)
            }
            Item { width: 1; height: 25 }
            KivoButton {
                id: liveButton
                objectName: "homeLiveDiagnosticsButton"
                width: parent.width
                property bool launching: false
                text: qsTrId("gui.title.live_diagnostics")
                iconSource: "../res/icons/i-program-diagnostics.png"
                fakeDisabledIcon: true
                disabled: launching || connectionPage.liveDiagnosticsDisabledReason !== ""
                whyDisabled: connectionPage.liveDiagnosticsDisabledReason
                onCustomClicked: {
                    launching = true
                    homePage.liveDiagnosticsRequested()
                    relaunch.start()
                }
                // The window opens on the engine's answer; a second click
                // meanwhile would ask twice.
                Timer {
                    id: relaunch
                    interval: 1500
                    onTriggered: liveButton.launching = false
                }
            }
        }
    }
}
