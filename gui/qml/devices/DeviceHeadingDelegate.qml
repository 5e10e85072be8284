import QtQuick 2.15
import "."
import "../controls"

// A section of the device list: its category over a line.
Item {
    id: heading
    objectName: "deviceHeading"

    property string text: ""

    width: ListView.view ? ListView.view.width : 400
    height: 35

    Text {
        objectName: "deviceHeadingText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        anchors.bottom: line.top
        anchors.bottomMargin: 3
        text: heading.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Styles.subhead.font
        color: Colours.mainToolbar.text
    }
    Rectangle {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        height: 1
        color: Colours.mainToolbar.text
    }
}
