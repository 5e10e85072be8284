import QtQuick 2.15
import "."
import "../controls"

// One bar of the progress dialog: a bar for a value from 0, the busy wave
// for a negative one.
Item {
    id: bar
    property real value: 0
    readonly property bool busy: value < 0

    implicitHeight: 30

    Rectangle {
        id: frame
        objectName: "barFrame"
        visible: !bar.busy
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 20
        radius: height / 2
        color: "white"
        border.width: 1
        border.color: Colours.params.placeholderText
        Rectangle {
            objectName: "barFill"
            x: 3
            y: 3
            height: frame.height - 6
            radius: height / 2
            border.width: 2
            border.color: "#4874E8"
            color: "#92AAE9"
            width: Math.min(1, Math.max(0, bar.value)) * (frame.width - 6 - height) + height
            Behavior on width { NumberAnimation { duration: 100 } }
        }
    }

    AnimatedSpriteFixed {
        objectName: "busySprite"
        visible: bar.busy
        running: visible
        anchors.centerIn: parent
        width: 60
        height: 30
        source: "../res/sprites/i-loading-wave.png"
        frameWidth: 60
        frameHeight: 30
        frameCount: 100
        frameRate: 60
    }
}
