import QtQuick 2.15
import "."
import "../controls"

// The header of one module's rows. At most one section of the list is open
// (the list's expandedSection); opening one streams its rows, closing it
// stops the session.
Rectangle {
    id: header

    property ListView listView: null
    property var modelToUse: null
    property string sectionName: ""
    readonly property bool open: listView !== null && listView.expandedSection === sectionName
    readonly property bool hovered: mouse.containsMouse

    objectName: "sectionHeader:" + sectionName
    width: listView ? listView.width : 0
    height: 50
    color: hovered ? Colours.liveDiagnostics.sectionBgHovered
                   : open ? Colours.liveDiagnostics.sectionBgSelected : Colours.liveDiagnostics.sectionBgUnselected

    function toggle() {
        if (open) {
            listView.expandedSection = ""
            modelToUse.updateStreaming("")
        } else {
            listView.expandedSection = sectionName
            modelToUse.updateStreaming(sectionName)
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 60
        text: header.sectionName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        font: Styles.headline.font
        color: header.hovered || header.open ? Colours.liveDiagnostics.sectionTextSelected
                                             : Colours.liveDiagnostics.sectionTextUnselected
    }
    Image {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        source: header.hovered ? "qrc:/gui/res/icons/i-param-enum-arrow-hover.png"
                               : "qrc:/gui/res/icons/i-param-enum-arrow.png"
        rotation: header.open ? 0 : -90
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: header.toggle()
    }
}
