import QtQuick 2.15
import "."
import "../controls"

// A separator strip between the sections of a dialog.
Rectangle {
    implicitWidth: 400
    implicitHeight: 8
    color: Colours.addFunctionDialog.background
    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Colours.addFunctionDialog.seperator
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        color: Colours.addFunctionDialog.rowSeperator
    }
}
