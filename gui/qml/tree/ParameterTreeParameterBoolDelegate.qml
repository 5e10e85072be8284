import QtQuick 2.15
import "."
import "../controls"

// The on/off editor of a parameter row: sends only a state that differs
// from the parameter's value, then follows the value again.
Item {
    id: editor
    objectName: "boolEditor"

    property var row: null
    signal parameterChanged()

    readonly property int preferredWidth: 80
    readonly property bool value: !!row && row.displayValue === "true"

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Text {
            objectName: "boolText"
            anchors.verticalCenter: parent.verticalCenter
            text: editor.value ? qsTrId("KivoCommon.parameter.bool.on") : qsTrId("KivoCommon.parameter.bool.off")
            font: Styles.caption1.font
            color: Colours.params.textValue
        }
        KivoCheckboxSlider {
            id: slider
            objectName: "boolSlider"
            anchors.verticalCenter: parent.verticalCenter
            checked: editor.value
            onCheckedChanged: {
                if (checked === editor.value)
                    return
                parameterController.setValue(editor.row.treeUID, checked)
                editor.parameterChanged()
                checked = Qt.binding(function () { return editor.value })
            }
        }
    }
}
