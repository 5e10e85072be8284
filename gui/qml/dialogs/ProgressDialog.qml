import QtQuick 2.15
import hvr.Enums 1.0
import "."
import "../controls"

// The progress display of an engine task: its text, the main bar and, when
// shown, the sub bar above it. A negative value shows the busy wave.
Item {
    id: dialog

    property real progress: 0
    property real subprogress: 0
    property bool showsubprogress: false
    property string text: ""
    property real innerWidth: 300
    readonly property real innerHeight: (showsubprogress ? 100 : 50) + titleSection.height
    property real borderWidth: 10
    property real borderOpacity: 0.3
    property var stackTopCallbacks: []
    property int _internal_type: 1
    property int _task_type: Enums.TaskType_Generic

    signal accept(int index)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: panel
        width: panel.width + 2 * dialog.borderWidth
        height: panel.height + 2 * dialog.borderWidth
        color: "black"
        opacity: dialog.borderOpacity
    }

    Rectangle {
        id: panel
        objectName: "progressPanel"
        anchors.centerIn: parent
        width: dialog.innerWidth
        height: dialog.innerHeight
        color: "white"

        Item {
            id: titleSection
            width: parent.width
            height: Math.max(50, label.implicitHeight + 20)
            Image {
                id: wheelchair
                anchors.left: parent.left
                anchors.leftMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                source: "../res/icons/i-wheelchair.png"
            }
            Text {
                id: label
                objectName: "progressText"
                anchors.left: wheelchair.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.text
                textFormat: Text.PlainText
                font: Styles.body.font
                color: "#31556C"
                wrapMode: Text.WordWrap
            }
        }

        Rectangle {
            anchors.top: titleSection.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            color: "#F0F0F0"
            Column {
                anchors.fill: parent
                anchors.leftMargin: 15
                anchors.rightMargin: 15
                topPadding: (height - implicitHeight) / 2
                spacing: dialog.showsubprogress ? (height - 60) / 3 : 0
                ProgressBarItem {
                    objectName: "subBar"
                    visible: dialog.showsubprogress
                    width: parent.width
                    value: dialog.subprogress
                }
                ProgressBarItem {
                    objectName: "mainBar"
                    width: parent.width
                    value: dialog.progress
                }
            }
        }
    }
}
