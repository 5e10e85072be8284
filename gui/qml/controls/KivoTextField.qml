import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

TextField {
    id: field
    property bool frameVisible: true
    property color borderColor: "#002B45"
    property color textColor: "#002B45"

    font: Styles.body.font
    color: textColor
    placeholderTextColor: Colours.params.placeholderText
    selectByMouse: true
    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 30
        color: "white"
        border.width: field.frameVisible ? 1 : 0
        border.color: field.borderColor
    }
}
