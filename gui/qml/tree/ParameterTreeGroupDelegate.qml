import QtQuick 2.15
import "."
import "../controls"

// A section header of a parameter page.
Item {
    id: group
    objectName: "groupRow"
    property var rowData: model
    readonly property bool isHidden: !!(rowData && rowData.hidden)
    height: 36
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.bottom: line.top
        anchors.bottomMargin: 5
        text: rowData && rowData.name !== undefined ? rowData.name : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: Styles.subheadCapitalized.font.pixelSize
        font.weight: Styles.subheadCapitalized.font.weight
        font.capitalization: Font.AllUppercase
        font.italic: group.isHidden
        color: group.isHidden ? "lightblue" : "black"
    }
    Rectangle {
        id: line
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "black"
    }
}
