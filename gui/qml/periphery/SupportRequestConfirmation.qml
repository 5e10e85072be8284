import QtQuick 2.15
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety

// After a support request: where the exported log bundle was written. An
// engineering-sample build also lets the user send a short note to the
// crash-reporting service.
KivoDialog {
    id: dialog
    objectName: "supportRequestConfirmation"

    property string filename: ""
    property bool engSample: globalState.isEngSample()
    // What takes the note (sendSentryEvent).
    property var reporter: io

    title: qsTrId("gui.menu.support_request")
    buttons: [qsTrId("gui.button.close")]
    defaultButton: 0
    innerWidth: 600
    innerHeight: 300

    function sendNote() {
        reporter.sendSentryEvent(note.text, "support_request")
        note.text = ""
    }

    Item {
        width: parent.width
        height: Math.max(dialog.innerHeight, content.height)

        Column {
            id: content
            width: parent.width
            bottomPadding: 20
            spacing: 10

            Rectangle {
                visible: dialog.engSample
                width: parent.width
                height: 20
                color: "#FFD401"
                Image {
                    anchors.fill: parent
                    fillMode: Image.TileHorizontally
                    source: dialog.engSample ? "../res/eng-sample-stripes.png" : ""
                }
            }

            Column {
                x: 20
                width: parent.width - 40
                topPadding: 10
                spacing: 10

                TextEdit {
                    objectName: "supportInstructions"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.RichText
                    font: Styles.body.font
                    color: Colours.params.text
                    text: dialog.engSample ? qsTrId("gui.message.support_request_instructions_es")
                                           : qsTrId("gui.message.support_request_instructions")
                                             .arg(TextSafety.escape(dialog.filename))
                    onLinkActivated: dialog.openLink(link)
                }

                Row {
                    visible: dialog.engSample
                    width: parent.width
                    spacing: 10
                    KivoTextField {
                        id: note
                        objectName: "supportNote"
                        width: parent.width - sendButton.width - 10
                        height: 30
                        maximumLength: 8192
                        selectByMouse: true
                    }
                    KivoButton {
                        id: sendButton
                        objectName: "supportSend"
                        height: 30
                        text: qsTrId("gui.button.send")
                        onClicked: dialog.sendNote()
                    }
                }

                TextEdit {
                    objectName: "supportEmail"
                    visible: dialog.engSample
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.RichText
                    font: Styles.body.font
                    color: Colours.params.text
                    text: visible ? qsTrId("gui.message.support_request_instructions_es_email")
                                    .arg(TextSafety.escape(dialog.filename)) : ""
                    onLinkActivated: dialog.openLink(link)
                }

                TextEdit {
                    objectName: "supportPrivacy"
                    visible: dialog.engSample
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.RichText
                    font: Styles.caption1.font
                    color: Colours.params.text
                    text: visible ? qsTrId("gui.message.support_request_instructions_es_privacy")
                                    .arg(Links.anchor(Links.privacy)) : ""
                    onLinkActivated: dialog.openLink(link)
                }

                TextEdit {
                    objectName: "supportDisclaimer"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.RichText
                    font: Styles.caption1.font
                    color: Colours.dialog.greyText
                    text: qsTrId("gui.message.support_request_instructions_disclaimer")
                    onLinkActivated: dialog.openLink(link)
                }
            }
        }
    }
}
