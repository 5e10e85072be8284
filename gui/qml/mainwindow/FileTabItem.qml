import QtQuick 2.15
import "."
import "../controls"

// The look of the file tab in the split page: icon, title and, for a tab
// after the first that is not selected, a separator. title, selected and
// index come from the item that embeds it.
Item {
    id: item

    property string title: ""
    property bool selected: false
    property int index: 0

    implicitHeight: 30
    // Room for the whole title: icon, spacing, title and the separator's gap.
    implicitWidth: 16 + 8 + titleText.implicitWidth + 8

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Image {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            source: item.selected ? "../res/icons/i-file-selected.png" : "../res/icons/i-file-unselected.png"
        }
        Text {
            id: titleText
            objectName: "fileTabTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, item.width - 30)
            text: item.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: item.selected ? "#002B45" : "#808080"
            font: item.selected ? Styles.headline.font : Styles.body.font
        }
    }
    Rectangle {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20
        color: Qt.lighter("#CCC", 1.1)
        visible: item.index > 0 && !item.selected
    }
}
