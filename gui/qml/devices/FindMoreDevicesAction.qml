import QtQuick 2.15
import hvr.Enums 1.0
import "."
import "../dialogs"

// The device search of the connection pane: on failure its own message
// (Bluetooth is the usual cause) in place of the engine's text.
IOAction {
    id: search
    objectName: "findMoreDevicesAction"

    action: function () { io.deviceSearch() }

    function success(rc) {
        var box = lightbox
        var message = qsTrId("gui.status.failed_to_find_more_devices_check_bluetooth")
        var title = qsTrId("gui.title.error")
        accept()
        if (!rc)
            box.showMessage(Enums.DialogType_Warning, message, title)
    }
}
