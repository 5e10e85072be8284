import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import Qt.labs.platform 1.1 as Platform
import "."

ApplicationWindow {
    id: root
    objectName: "mainWindow"
    width: 1024
    height: 750
    minimumWidth: 800
    minimumHeight: 600
    title: "Kivo Studio"
    color: "#f3f5f8"

    property bool busy: false

    Connections {
        target: io
        function onSetupPB_qml(type, title, pbtype) { root.busy = true }
        function onClearPB() { root.busy = false }
        function onSuccess(rc) { root.busy = false }
    }

    // The save dialog of the engine's file-name requests (the light box
    // opens it and answers the bridge).
    Platform.FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: Platform.FileDialog.SaveFile
    }

    // Everything below the light box, which it dims and blurs.
    Rectangle {
        id: windowContent
        objectName: "windowContent"
        anchors.fill: parent
        color: root.color

        Rectangle {
            id: headerBar
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            objectName: "headerBar"
            height: 56
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#1d3557" }
                GradientStop { position: 1.0; color: "#2f5d8a" }
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                Text {
                    text: "Kivo Studio"
                    color: "white"
                    font.pixelSize: 22
                    font.bold: true
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    width: 12; height: 12; radius: 6
                    color: globalState.connected ? "#5cc98b" : "#c9d3df"
                }
                Text {
                    objectName: "connectionText"
                    text: globalState.connected ? qsTrId("gui.main.connected") : qsTrId("gui.main.no_chair")
                    color: "white"
                    font.pixelSize: 15
                }
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 560
            height: 220
            radius: 10
            color: "white"
            border.color: "#d5dce5"
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 16
                Text {
                    objectName: "startHint"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 500
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("gui.main.start_hint")
                    color: "#34495e"
                    font.pixelSize: 17
                }
                Text {
                    objectName: "versionText"
                    Layout.alignment: Qt.AlignHCenter
                    text: globalState.nameAndVersion
                    color: "#8191a9"
                    font.pixelSize: 13
                }
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: 28
            color: "#e4e9ef"
            Text {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 12
                text: root.busy ? qsTrId("gui.main.busy") : ""
                color: "#34495e"
                font.pixelSize: 12
            }
        }
    }

    // Every dialog, question and progress display, over the whole window.
    LightBox {
        id: lightbox
        anchors.fill: parent
        z: 1000
        windowToDimm: windowContent
        blurRadius: 8
        signalObject: io
        saveDialog: saveDialog
        onVisibleChanged: io.disableCloseButton(visible)
    }
}
