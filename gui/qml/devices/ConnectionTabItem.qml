import QtQuick 2.15
import "."
import "../controls"

// The label of the chair's tab: the wheelchair icon and the title.
// selected and title come from the tab bar that embeds it; the title is a
// chair's name and shows as plain text.
Item {
    id: item
    objectName: "connectionTabItem"

    property string title: ""
    property bool selected: false

    implicitHeight: 30
    // Room for the whole title: margin, icon, spacing, title, margin.
    implicitWidth: 8 + 16 + 8 + titleText.implicitWidth + 8
    clip: true

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Image {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            source: item.selected ? "../res/icons/i-wheelchair-selected.png" : "../res/icons/i-wheelchair-unselected.png"
        }
        Text {
            id: titleText
            objectName: "connectionTabTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, item.width - 8 - 16 - 8)
            text: item.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: item.selected ? "#002B45" : "#808080"
            font: item.selected ? Styles.headline.font : Styles.body.font
        }
    }
}
