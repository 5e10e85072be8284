import QtQuick 2.15
import "."
import "../controls"

// A heading of the home page: the text in capitals over a line.
Item {
    id: header
    property string text: ""

    implicitWidth: 300
    height: 20

    Text {
        objectName: "homeHeaderText"
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: header.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Styles.subheadCapitalized.font
        color: Colours.mainToolbar.text
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Colours.mainToolbar.text
    }
}
