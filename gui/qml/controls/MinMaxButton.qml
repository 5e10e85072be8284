import QtQuick 2.15
import "."

// A label and a value that react to a click anywhere on them.
Rectangle {
    id: button
    property string labelText: ""
    property string valueText: ""
    signal clicked()

    implicitWidth: label.implicitWidth + value.implicitWidth + 40
    implicitHeight: Math.max(label.implicitHeight, value.implicitHeight) + 30
    color: area.containsMouse ? Colours.params.backgroundColorHover : "transparent"

    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        text: button.labelText
        textFormat: Text.PlainText
        font: Styles.body.font
        color: Colours.params.text
    }
    Text {
        id: value
        anchors.left: label.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        text: button.valueText
        textFormat: Text.PlainText
        font: Styles.body.font
        color: Colours.params.textValue
        elide: Text.ElideMiddle
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
