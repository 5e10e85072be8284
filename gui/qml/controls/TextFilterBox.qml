import QtQuick 2.15
import QtQuick.Layouts 1.15
import "."

// A search field: the filter icon, the text, a clear icon.
Rectangle {
    id: box
    property alias text: field.text
    property alias placeholderText: field.placeholderText
    // The text field itself, for focus; where Tab goes from it.
    readonly property alias field: field
    property Item tabTarget: null
    property bool bottomSepVisible: true

    color: "white"
    implicitHeight: 30
    implicitWidth: 200

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10
        Image { source: "../res/icons/i-filter-search.png"; Layout.alignment: Qt.AlignVCenter }
        KivoTextField {
            id: field
            objectName: "filterField"
            frameVisible: false
            KeyNavigation.tab: box.tabTarget
            Layout.fillWidth: true
            Layout.fillHeight: true
            background: Item {}
        }
        Image {
            objectName: "filterClear"
            source: "../res/icons/i-filter-clear.png"
            Layout.alignment: Qt.AlignVCenter
            MouseArea { anchors.fill: parent; onClicked: field.text = "" }
        }
    }
    Rectangle {
        visible: box.bottomSepVisible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#CCC"
    }
}
