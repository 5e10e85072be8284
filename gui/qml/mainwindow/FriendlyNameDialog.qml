import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../dialogs"

// Sets the connected chair's friendly name: the rename, a reboot and a
// search that finds the chair again run one after the other; the end
// reports success only when the rename itself succeeded.
KivoDialog {
    id: dialog
    objectName: "friendlyNameDialog"

    property string oldFriendlyName: ""
    readonly property alias sequence: steps
    property bool emptyShown: false

    title: qsTrId("gui.dialog.set_fname.title")
    buttons: [qsTrId("gui.button.ok"), qsTrId("gui.button.cancel")]
    defaultButton: 0
    innerWidth: 400

    FriendlyNameSequence { id: steps }

    onAccept: {
        if (index !== 0)
            return
        if (steps.finished)
            return
        acceptEventAccepted = false
        if (steps.started)
            return
        if (nameField.text === "") {
            emptyShown = true
            return
        }
        emptyShown = false
        lightbox.startSequence()
        steps.start()
        io.setFriendlyName(nameField.text)
    }

    // The light box hands a task's result to the dialog on top: the steps
    // follow the bridge's result below, and the report at the end says
    // whether the name was changed, so no step's error is shown on its own.
    function success(rc) {}

    function onTop() {
        if (steps.finished)
            closeTimer.restart()
    }

    // Not while the light box handles its stack.
    Timer {
        id: closeTimer
        interval: 0
        onTriggered: dialog.acceptWrapper(0)
    }

    Connections {
        target: io
        enabled: steps.started && !steps.finished
        function onSuccess(rc) {
            var next = steps.advance(rc)
            if (next === FriendlyNameSequence.Next_Reboot) {
                io.reboot()
            } else if (next === FriendlyNameSequence.Next_Rescan) {
                io.deviceSearch(qsTrId("gui.status.set_fname_rescanning"))
            } else if (next === FriendlyNameSequence.Next_Report) {
                lightbox.stopSequence()
                if (steps.succeeded)
                    lightbox.showMessage(Enums.DialogType_OK, qsTrId("gui.status.set_fname_complete"),
                                         qsTrId("gui.title.success"))
                else
                    lightbox.showMessage(Enums.DialogType_Warning, qsTrId("gui.status.set_fname_failed"),
                                         qsTrId("gui.title.error"))
            }
        }
    }

    Column {
        width: dialog.innerWidth
        padding: 20
        spacing: 10
        Text {
            text: qsTrId("gui.dialog.set_fname.message")
            font: Styles.body.font
            color: Colours.dialog.titlebarText
            width: parent.width - 40
            wrapMode: Text.WordWrap
        }
        KivoTextField {
            id: nameField
            objectName: "friendlyNameField"
            width: parent.width - 40
            text: dialog.oldFriendlyName
            maximumLength: 100
            borderColor: dialog.emptyShown ? "#ff0000" : Colours.params.textFieldBorder
            onTextChanged: if (text !== "") dialog.emptyShown = false
        }
        Text {
            objectName: "emptyNameLabel"
            visible: dialog.emptyShown
            text: qsTrId("gui.dialog.set_fname.empty_input")
            color: "#ff0000"
            font: Styles.caption2.font
        }
    }
}
