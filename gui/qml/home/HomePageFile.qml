import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// The home page of an open file: summary and events on the left; names,
// statistics and the system summary on the right.
Flickable {
    id: filePage
    objectName: "homePageFile"

    // Two columns of the page's width; what is below the fold scrolls,
    // with its bar always there.
    readonly property real columnSpacing: width >= 800 ? 50 : 30
    readonly property real columnWidth: Math.min(425, Math.max(280, (width - columnSpacing) / 2))

    contentWidth: Math.min(row.implicitWidth, width)
    contentHeight: row.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true
    ScrollBar.vertical: ScrollBar {
        objectName: "homeScrollBar"
        policy: filePage.contentHeight > filePage.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    Row {
        id: row
        spacing: filePage.columnSpacing

        Column {
            width: filePage.columnWidth
            spacing: 30
            HomePageConfigSummary { width: parent.width }
            HomePageEvents {
                width: parent.width
                isFile: true
            }
        }

        Column {
            width: filePage.columnWidth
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
            Item { width: 1; height: 20 }
            HomePageStats {
                width: parent.width
                visible: homePage.supportsStats
                isFile: true
            }
            Item { width: 1; height: 20 }
            KivoButton {
                objectName: "homeSystemSummaryButton"
                width: parent.width
                text: qsTrId("gui.title.system_summary")
                iconSource: "../res/icons/i-wheelchair.png"
                onCustomClicked: homePage.openSystemSummary(false)
            }
        }
    }
}
