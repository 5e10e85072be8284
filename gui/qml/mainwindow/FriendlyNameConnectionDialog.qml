import QtQuick 2.15
import hvr.EngineError 1.0
import hvr.Enums 1.0
import "."
import "../dialogs"

// The start of setting a chair's friendly name from the device list: a
// connection that opens no document, then the name dialog, then the
// disconnection (its result is not shown).
IOAction {
    id: connection

    property string macAddress: ""
    property string oldFriendlyName: ""
    property bool connectionDone: false
    property bool disconnectionLaunched: false

    action: function () { io.connectWithoutOpening(connection.macAddress) }

    function failureText(code) {
        if (code === EngineError.ConnectFailedBluetoothInterface)
            return qsTrId("gui.status.failed_to_connect_check_bluetooth")
        if (code === EngineError.ConnectFailed)
            return qsTrId("gui.status.failed_to_connect_KSK_not_plugged_in")
        return qsTrId("gui.generic_error")
    }

    function success(rc) {
        var box = lightbox
        if (disconnectionLaunched) {
            accept()
            return
        }
        if (connectionDone)
            return
        connectionDone = true
        if (rc) {
            box.showItem("mainwindow/FriendlyNameDialog.qml", {oldFriendlyName: connection.oldFriendlyName})
            return
        }
        var text = failureText(io.getErrorCode())
        accept()
        box.showMessage(Enums.DialogType_Warning, text, qsTrId("gui.title.error"))
    }

    // Back on top once the name dialog has closed.
    function onTop() {
        if (!connectionDone)
            return
        if (disconnectionLaunched) {
            accept()
            return
        }
        disconnectionLaunched = true
        io.disconnectRemoteConnection()
    }
}
