import QtQuick 2.15
import "."
import "../controls"

// Shown once the session has ended or while the chair is not in live
// update or bulk edit.
Item {
    objectName: "liveDiagnosticsError"

    Text {
        anchors.centerIn: parent
        width: parent.width * 0.8
        text: qsTrId("gui.live_diagnostics.error.not_in_live_update_or_bulk_edit")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font: Styles.headline.font
    }
}
