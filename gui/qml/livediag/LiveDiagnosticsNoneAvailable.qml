import QtQuick 2.15
import "."
import "../controls"

// A screen for which the chair offers no streams.
Item {
    objectName: "liveDiagnosticsNoneAvailable"

    property string screenName: ""

    Text {
        anchors.centerIn: parent
        width: parent.width * 0.8
        text: qsTrId("gui.live_diagnostics.info.no_live_diagnostic_streams").arg(screenName)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font: Styles.headline.font
    }
}
