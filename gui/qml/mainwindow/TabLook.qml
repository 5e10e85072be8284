import QtQuick 2.15
import "."
import "../controls"

// One document tab, as the tab bar and the hidden tabs' drop-down draw it:
// tab 0 is the chair, every other tab a file; a "*" follows the title of a
// document with unsaved changes.
Item {
    id: tab

    property int tabIndex: 0
    property string text: ""
    property bool current: false
    property bool dirty: false
    // In the bar (not the drop-down): tab 0 keeps the spacing empty on its right.
    property bool inBar: false
    property bool nextIsCurrent: false
    readonly property alias hovered: area.containsMouse
    readonly property color hoverColour: Qt.lighter("#CCC", 1.1)

    // Tab 0 in the bar is wider by the spacing, which stays empty.
    readonly property int emptyRight: inBar && tabIndex === 0 ? 50 : 0

    signal chosen()

    height: 30

    Rectangle {
        objectName: "tabBackground"
        width: tab.width - tab.emptyRight
        height: parent.height
        color: tab.current ? "#F2F2F2" : tab.hovered ? tab.hoverColour : "transparent"
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Image {
            objectName: "tabIcon"
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            source: tab.tabIndex === 0
                    ? (tab.current ? "../res/icons/i-wheelchair-selected.png" : "../res/icons/i-wheelchair-unselected.png")
                    : (tab.current ? "../res/icons/i-file-selected.png" : "../res/icons/i-file-unselected.png")
        }
        Text {
            objectName: "tabTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, tab.width - 50 - tab.emptyRight - dirtyMark.width)
            text: tab.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: tab.current ? "#002B45" : "#808080"
            font: tab.current ? Styles.headline.font : Styles.body.font
        }
        Text {
            id: dirtyMark
            anchors.verticalCenter: parent.verticalCenter
            visible: tab.dirty
            text: "*"
            color: tab.current ? "#002B45" : "#808080"
            font: Styles.headline.font
        }
    }

    Rectangle {
        x: tab.width - tab.emptyRight - 1
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20
        color: tab.hoverColour
        visible: tab.inBar && tab.tabIndex > 0 && !tab.current && !tab.hovered && !tab.nextIsCurrent
    }

    MouseArea {
        id: area
        width: tab.width - tab.emptyRight
        height: parent.height
        hoverEnabled: true
        onClicked: tab.chosen()
    }
}
