import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// The active-error ring (chairs only) and the latest event-log records.
// A grouping that starts with "@" (a time the chair lost) leaves the right
// column empty.
Column {
    id: events
    objectName: "homeEvents"

    property bool isFile: false
    readonly property int activeCount: homescreendata.activeLogCount

    spacing: 20

    Row {
        objectName: "activeErrorsRow"
        visible: !events.isFile
        spacing: 15
        Rectangle {
            objectName: "activeErrorsRing"
            width: 65
            height: 65
            radius: 32.5
            color: "transparent"
            border.width: 7
            border.color: events.activeCount > 0 ? "#f79b4a" : "#5db734"
            Text {
                anchors.centerIn: parent
                visible: events.activeCount > 0
                text: events.activeCount
                font: Styles.title2bold.font
                color: "#f79b4a"
            }
            Image {
                anchors.centerIn: parent
                visible: events.activeCount === 0
                source: "../res/icons/i-info-no-active-events.png"
            }
        }
        Text {
            objectName: "activeErrorsText"
            anchors.verticalCenter: parent.verticalCenter
            text: events.activeCount > 0 ? qsTrId("gui.status.active_errors", events.activeCount)
                                         : qsTrId("gui.status.no_active_errors")
            font: Styles.title3.font
            color: Colours.mainToolbar.text
        }
    }

    Column {
        width: parent.width
        HomePageHeaderItem {
            width: parent.width
            text: qsTrId("gui.title.events")
        }
        ListView {
            id: list
            objectName: "homeEventList"
            width: parent.width
            height: 35 * (events.isFile ? 4 : 3)
            clip: true
            model: homescreendata.eventLog
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                width: ListView.view.width
                height: 35
                Text {
                    objectName: "eventName"
                    anchors.left: parent.left
                    anchors.leftMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width / 3
                    text: model.name === undefined || model.name === "" ? qsTrId("gui.general.unknown") : model.name
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: Styles.body.font
                    color: Colours.mainToolbar.text
                }
                Text {
                    objectName: "eventGrouping"
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * 2 / 3 - 15
                    horizontalAlignment: Text.AlignRight
                    text: String(model.grouping).charAt(0) === "@" ? "" : model.grouping
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Styles.body.font
                    color: Colours.dialog.greyText
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#D8D8D8"
                }
            }
        }
    }
}
