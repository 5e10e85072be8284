import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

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
        // A task that ends while its question is open (a lost chair) takes
        // the question with it.
        function onSuccess(rc) { root.busy = false; if (request.kind === "question") request.close() }
        function onShowQuestion(title, message, options, default_option, type) {
            request.open_(title, message, options, default_option, "question")
        }
        function onShowMessage(type, title, message) {
            request.open_(title, message, [], 0, "message")
        }
        // No file dialog here yet: the engine hears that none was chosen.
        function onShowInput(type) { io.ansInput("", false) }
    }

    // The engine's questions and messages until the dialog host takes them
    // over. Texts are shown as plain text: they may carry chair and file names.
    Popup {
        id: request
        objectName: "requestPopup"
        property string kind: ""
        property string heading: ""
        property string body: ""
        property var choices: []
        property int defaultChoice: 0
        function open_(t, m, o, d, k) {
            heading = t; body = m; choices = o; defaultChoice = d; kind = k
            open()
        }
        function answer(index) {
            kind === "question" ? io.ansQuestion(index) : io.ackMessage()
            close()
        }
        modal: true
        closePolicy: Popup.NoAutoClose
        anchors.centerIn: Overlay.overlay
        width: Math.min(root.width - 80, 620)
        padding: 24
        background: Rectangle { radius: 8; color: "white"; border.color: "#d5dce5" }
        contentItem: ColumnLayout {
            spacing: 14
            Text {
                text: request.heading
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.bold: true
                color: "#1d3557"
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(bodyText.implicitHeight, root.height - 260)
                clip: true
                Text {
                    id: bodyText
                    width: request.availableWidth
                    text: request.body
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: "#34495e"
                    font.pixelSize: 14
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Repeater {
                    model: request.kind === "question" ? request.choices : [qsTrId("gui.button.ack")]
                    Button {
                        text: modelData
                        highlighted: index === request.defaultChoice
                        onClicked: request.answer(index)
                    }
                }
            }
        }
    }

    header: Rectangle {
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
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: root.busy
                visible: root.busy
            }
        }
    }

    footer: Rectangle {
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
