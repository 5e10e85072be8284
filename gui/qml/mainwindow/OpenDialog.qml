import QtQuick 2.15
import hvr.EngineError 1.0
import hvr.Enums 1.0
import "../controls/TextSafety.js" as TextSafety
import "../dialogs"

// Opens one file through the engine and says why when that fails.
IOAction {
    id: openDialog

    property string filename: ""
    property bool _opened: false

    function failureText(code) {
        if (code === EngineError.FileDoesNotExist || code === EngineError.FileOpenFailed)
            return qsTrId("gui.status.failed_to_open_file").arg(
                TextSafety.escape(lightbox.signalObject.getErrorSpecificData()))
        if (code === EngineError.FileIsIncompatible)
            return qsTrId("gui.status.incompatible_file")
        return qsTrId("gui.generic_error")
    }

    function success(rc) {
        _opened = true
        if (rc) {
            accept()
            return
        }
        var box = lightbox
        var text = failureText(box.signalObject.getErrorCode())
        accept()
        box.showMessage(Enums.DialogType_Warning, text, qsTrId("gui.title.error"))
    }

    // Another item was above when the open finished.
    function onTop() {
        if (_opened)
            accept()
    }

    // Not during the dialog's own push.
    Timer {
        interval: 0
        running: true
        onTriggered: lightbox.signalObject.openFile(openDialog.filename)
    }
}
