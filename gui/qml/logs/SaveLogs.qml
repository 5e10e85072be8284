import QtQuick 2.15
import hvr.Enums 1.0
import "../dialogs"

// The support request: exports the log files, then shows where they went,
// or says that it failed.
IOAction {
    id: saveLogs
    objectName: "saveLogs"

    action: function () { io.exportLogs() }

    // Accepting takes this item off the stack and ends its context: what
    // is needed afterwards is taken first.
    function success(rc) {
        var box = lightbox
        var bridge = io
        var filename = rc ? String(bridge.data()) : ""
        var failedText = qsTrId("gui.error.failed_to_create_support_request")
        var errorTitle = qsTrId("gui.title.error")
        accept()
        if (rc) {
            box.showItem("periphery/SupportRequestConfirmation.qml", { filename: filename })
            return
        }
        bridge.sendSentryEvent("Could not create log file", "support_request_failed")
        box.showMessage(Enums.DialogType_Warning, failedText, errorTitle)
    }
}
