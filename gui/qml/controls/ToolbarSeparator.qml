import QtQuick 2.15

Item {
    implicitWidth: 15
    implicitHeight: 20
    Rectangle {
        anchors.centerIn: parent
        width: 1
        height: 20
        color: "#D8D8D8"
    }
}
