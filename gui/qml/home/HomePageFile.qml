import QtQuick 2.15
import "."
import "../controls"

// The home page of an open file: summary and events on the left; names,
// statistics and the system summary on the right.
Flickable {
    id: filePage
    objectName: "homePageFile"

    contentWidth: row.implicitWidth
    contentHeight: row.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row
        spacing: 50

        Column {
            width: Math.min(425, Math.max(300, filePage.width / 2 - 25))
            spacing: 30
            HomePageConfigSummary { width: parent.width }
            HomePageEvents {
                width: parent.width
                isFile: true
            }
        }

        Column {
            width: Math.min(425, Math.max(300, filePage.width / 2 - 25))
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
