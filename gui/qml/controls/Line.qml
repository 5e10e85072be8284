import QtQuick 2.15

Rectangle {
    property int orientation: Qt.Horizontal
    property real thickness: 1
    color: "black"
    implicitHeight: orientation === Qt.Horizontal ? thickness : 0
    implicitWidth: orientation === Qt.Horizontal ? 0 : thickness
    height: orientation === Qt.Horizontal ? thickness : implicitHeight
    width: orientation === Qt.Horizontal ? implicitWidth : thickness
}
