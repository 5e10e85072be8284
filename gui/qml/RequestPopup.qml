import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The engine's questions and messages until the dialog host takes them
// over. Texts are shown as plain text: they may carry chair and file names.
Popup {
    id: request
    objectName: "requestPopup"
    property var bridge: null
    property real maxHeight: 400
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
        kind === "question" ? bridge.ansQuestion(index) : bridge.ackMessage()
        close()
    }
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 80 : 620, 620)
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
            Layout.preferredHeight: Math.min(bodyText.implicitHeight, request.maxHeight)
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
