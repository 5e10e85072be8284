import QtQuick 2.15
import "."

// The chair connection pane: for now a page that names it. The device list
// replaces it later.
Rectangle {
    id: pane
    objectName: "connectionOpenPane"
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "res/icons/i-wheelchair.png"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("gui.tab.open_connection")
            font: Styles.title3.font
            color: Colours.mainToolbar.text
        }
    }
}
