import QtQuick 2.15
import QtQuick.Controls 2.15
import "../controls/TextSafety.js" as TextSafety
import "."
import "../controls"
import "../dialogs"

// An engineering view of a system's encoded tables (navigation table, rules
// blob, profile table) as hex, for comparing programs by eye.
KivoDialog {
    id: dialog
    objectName: "parameterValuesDialog"

    property int sysHandle: 0
    readonly property var entries: sysHandle !== 0 ? io.getblobValuesAsHex(sysHandle) : []

    title: "Parameter Values"
    buttons: [qsTrId("gui.button.close")]
    defaultButton: 0
    innerWidth: 600
    innerHeight: 300

    ScrollView {
        id: scroll
        width: parent.width
        height: dialog.innerHeight
        clip: true
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        Column {
            x: 15
            width: scroll.availableWidth - 30
            topPadding: 10
            spacing: 8
            Repeater {
                model: dialog.entries
                Column {
                    width: parent.width
                    Text {
                        objectName: "valueName"
                        text: modelData.name
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: Styles.caption1.font.pixelSize
                    }
                    SelectableText {
                        objectName: "valueText"
                        width: parent.width
                        wrapMode: Text.WrapAnywhere
                        textFormat: TextEdit.RichText
                        text: TextSafety.escape(String(modelData.value))
                    }
                }
            }
        }
    }
}
