import QtQuick 2.15
import "."
import "../controls"

// A heading over a list of choices (the add-function and add-module
// dialogs): 44-pixel rows of bold plain text, chosen by a click.
Column {
    id: choices

    property string heading: ""
    property var model: null
    property alias currentIndex: list.currentIndex
    property bool selectFirst: true
    readonly property alias count: list.count
    readonly property alias listView: list

    Rectangle {
        width: choices.width
        height: 30
        color: Colours.addFunctionDialog.listHeadingBkg
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: choices.heading
            textFormat: Text.PlainText
            font: Styles.subhead.font
            color: Colours.addFunctionDialog.text
        }
    }

    ListView {
        id: list
        width: choices.width
        height: 250 - 30
        clip: true
        model: choices.model
        currentIndex: choices.selectFirst && count > 0 ? 0 : -1
        delegate: Rectangle {
            objectName: "choiceRow" + index
            width: list.width
            height: 44
            color: list.currentIndex === index ? Colours.addFunctionDialog.rowSelect
                 : rowArea.containsMouse ? Colours.addFunctionDialog.rowHover
                 : Colours.addFunctionDialog.rowNormal
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: model.display !== undefined && model.display !== null ? model.display : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Styles.bodybold.font
                color: Colours.addFunctionDialog.text
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Colours.addFunctionDialog.rowSeperator
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: list.currentIndex = index
            }
        }
    }
}
