import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// The text editor of a parameter row (text blobs, at most 56 characters).
// The control-input rules blob is shown but never sent from here.
Item {
    id: editor
    objectName: "blobEditor"

    property var row: null
    signal parameterChanged()

    // The control-input rules are edited as rule cells, not as text.
    readonly property int rulesBlobBaseId: 8388616
    readonly property bool isRulesBlob: !!row && row.baseID === rulesBlobBaseId
    readonly property int preferredWidth: Math.max(160, Math.min(290, measure.width + 30))
    property bool escaped: false
    property bool edited: false

    function revert() {
        field.text = Qt.binding(function () { return row ? row.displayValue : "" })
        edited = false
    }

    TextMetrics {
        id: measure
        font: field.font
        text: field.text
    }

    TextField {
        id: field
        objectName: "blobField"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: editor.preferredWidth
        height: 30
        horizontalAlignment: TextInput.AlignRight
        maximumLength: 56
        selectByMouse: true
        font: Styles.body.font
        color: Colours.params.textValue
        text: row ? row.displayValue : ""
        placeholderText: row ? row.placeholderValue : ""
        placeholderTextColor: Colours.params.placeholderText
        background: Rectangle {
            color: "white"
            border.width: 1
            border.color: editor.isRulesBlob ? Colours.params.lnLocked : Colours.params.textFieldBorder
        }
        onTextEdited: editor.edited = true
        Keys.onEscapePressed: {
            editor.escaped = true
            editor.revert()
            field.focus = false
        }
        Keys.onReturnPressed: field.focus = false
        Keys.onEnterPressed: field.focus = false
        onActiveFocusChanged: {
            if (activeFocus)
                return
            if (editor.escaped) {
                editor.escaped = false
                return
            }
            if (editor.edited && !editor.isRulesBlob) {
                parameterController.setValue(row.treeUID, text)
                editor.parameterChanged()
            }
            editor.revert()
        }
    }
}
