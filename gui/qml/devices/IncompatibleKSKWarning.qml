import QtQuick 2.15
import hvr.Enums 1.0
import "."
import "../dialogs"

// Shown after a connection when the access key needs new firmware: the
// system summary offers the upgrade.
KivoDialog {
    id: warning
    objectName: "incompatibleKskWarning"

    type: Enums.DialogType_Warning
    title: qsTrId("gui.dialog.ksk_warning.title")
    message: qsTrId("gui.dialog.ksk_warning.message")
    buttons: [qsTrId("gui.button.view_updates"), qsTrId("gui.button.later")]
    defaultButton: 0

    onAccept: {
        if (index !== 0)
            return
        io.updateFirmwareUpgradeStatus()
        lightbox.startSequence()
        summaryTimer.start()
    }

    // After the pop that follows this accept, so that it takes this warning
    // and not the summary.
    Timer {
        id: summaryTimer
        interval: 0
        onTriggered: {
            var box = lightbox
            if (typeof mainWindow !== "undefined" && mainWindow.showDialog)
                mainWindow.showDialog("summary/NewSystemSummaryDialog.qml", {sysHandle: io.remoteHandle(), allowFUG: true})
            else
                box.showItem("summary/NewSystemSummaryDialog.qml", {sysHandle: io.remoteHandle(), allowFUG: true})
            box.stopSequence()
        }
    }
}
