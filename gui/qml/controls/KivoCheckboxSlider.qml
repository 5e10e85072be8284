import QtQuick 2.15

// An on/off slider: a track in the state's colour with a white knob.
Rectangle {
    id: slider
    property bool checked: false
    readonly property alias hovered: area.containsMouse
    property color boolOff: "#D8DADA"
    property color boolOn: "#87DD5B"

    width: 40
    height: 20
    radius: height / 2
    color: checked ? boolOn : boolOff
    anchors.leftMargin: 8

    Rectangle {
        id: knob
        objectName: "knob"
        width: 16
        height: 16
        radius: 8
        color: "white"
        anchors.verticalCenter: parent.verticalCenter
        x: slider.checked ? slider.width - width - 2 : 2
        Behavior on x { NumberAnimation { duration: 100; easing.type: Easing.InOutCubic } }
        Image {
            anchors.centerIn: parent
            source: slider.checked ? "../res/icons/i-param-bool-on.png" : "../res/icons/i-param-bool-off.png"
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: slider.forceActiveFocus()
        onClicked: slider.checked = !slider.checked
    }
}
