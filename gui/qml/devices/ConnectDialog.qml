import QtQuick 2.15
import hvr.EngineError 1.0
import hvr.Enums 1.0
import "."
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety

// Connecting to a key of the device list: the connection task, then on
// failure the message its error calls for, or the system summary with the
// firmware upgrade offered when the chair's firmware is what stands in the
// way. The error data (a module's name) is escaped before it reaches the
// message's rich text.
IOAction {
    id: connection
    objectName: "connectDialog"

    property string macAddress: ""
    property bool resultSeen: false

    action: function () { io.connect(connection.macAddress) }

    // Errors that the system summary answers, with its upgrade.
    function opensSystemSummary(code) {
        return code === EngineError.ReadFailedKSKTooOld || code === EngineError.NoWriteVersion
            || code === EngineError.MissingFirmware
    }

    function failureMessage(code, data) {
        switch (code) {
        case EngineError.FailedToPair:
        case EngineError.ConnectFailedBluetoothInterface:
            return qsTrId("gui.status.failed_to_connect_check_bluetooth")
        case EngineError.ProgrammingLock:
            return qsTrId("gui.status.another_programming_tool_connected")
        case EngineError.MissingFirmwareNoRecovery:
            return qsTrId("gui.status.module_missing_firmware_not_found")
                .arg(TextSafety.escape(data === undefined || data === null ? "" : String(data)))
        case EngineError.ReadFailedNotConnected:
        case EngineError.ConnectFailed:
            return qsTrId("gui.status.failed_to_connect_KSK_not_plugged_in")
        case EngineError.ConnectedStoreIsIncompatible:
        case EngineError.ReadFailedEmptyStore:
        case EngineError.ReadFailedDecodeError:
            return qsTrId("gui.status.corrupt_or_incompatible_program")
        case EngineError.ReadFailedParameterError:
            return qsTrId("gui.status.parameter_store_read_failed")
        default:
            return qsTrId("gui.generic_error")
        }
    }

    // Everything is decided before accept(), which takes this item off
    // the stack and ends its functions.
    function success(rc) {
        var box = lightbox
        resultSeen = true
        if (rc) {
            var warnKey = typeof globalState !== "undefined" && globalState && globalState.hasKSKUpgrade
            accept()
            if (warnKey)
                box.showItem("devices/IncompatibleKSKWarning.qml")
            return
        }
        var code = io.getErrorCode()
        if (opensSystemSummary(code)) {
            var summary = {sysHandle: io.remoteHandle(), allowFUG: true}
            accept()
            box.showItem("summary/NewSystemSummaryDialog.qml", summary)
            return
        }
        var message = failureMessage(code, io.getErrorSpecificData())
        var title = qsTrId("gui.title.error")
        accept()
        box.showMessage(Enums.DialogType_Warning, message, title)
    }

    // Back on top after its result (a dialog above it closed): done.
    function onTop() {
        if (resultSeen)
            accept()
    }
}
