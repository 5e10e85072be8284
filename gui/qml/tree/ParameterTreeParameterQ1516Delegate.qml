import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// The number editor of a parameter row (fixed-point and integer values): a
// range-checked text field, its units, the value on the chair while an
// edit is pending, and step buttons that repeat faster while held.
Item {
    id: editor
    objectName: "numberEditor"

    property var row: null
    signal parameterChanged()

    readonly property int preferredWidth: 200
    readonly property bool limitsAreNumbers: !!row && row.minvalue !== "" && row.maxvalue !== ""
                                             && !isNaN(Number(row.minvalue)) && !isNaN(Number(row.maxvalue))
    readonly property bool acceptable: field.acceptableInput
    readonly property bool writable: !!row && !row.readOnly
    readonly property bool showWritten: !!row && row.isDirty && !row.isLive && row.writtenDisplayValue !== ""
    // Set by Escape: the focus loss that follows sends nothing.
    property bool escaped: false
    property bool edited: false
    readonly property bool editing: field.activeFocus

    function revert() {
        field.text = Qt.binding(function () { return row ? row.displayValue : "" })
        edited = false
    }
    function step(up) {
        if (up)
            parameterController.increment(row.treeUID)
        else
            parameterController.decrement(row.treeUID)
        parameterChanged()
    }

    IntValidator {
        id: intRange
        bottom: editor.limitsAreNumbers ? Math.floor(Number(row.minvalue)) : -2147483647
        top: editor.limitsAreNumbers ? Math.ceil(Number(row.maxvalue)) : 2147483647
    }
    DoubleValidator {
        id: decimalRange
        bottom: editor.limitsAreNumbers ? Number(row.minvalue) : -Infinity
        top: editor.limitsAreNumbers ? Number(row.maxvalue) : Infinity
        decimals: row ? row.decimals : 0
        notation: DoubleValidator.StandardNotation
        // The engine shows and reads numbers in the program's locale.
        locale: Qt.locale().name
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        layoutDirection: Qt.LeftToRight

        Text {
            objectName: "writtenValue"
            anchors.verticalCenter: parent.verticalCenter
            visible: editor.showWritten
            text: "( " + (row ? row.writtenDisplayValue + row.units : "") + " )"
            textFormat: Text.PlainText
            font: Styles.caption2.font
            color: Colours.params.placeholderText
        }
        StepButton {
            objectName: "decrementButton"
            owner: editor
            up: false
            allowed: !!row && row.canBeDecremented
        }
        StepButton {
            objectName: "incrementButton"
            owner: editor
            up: true
            allowed: !!row && row.canBeIncremented
        }
        TextField {
            id: field
            objectName: "numberField"
            width: 60
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignRight
            selectByMouse: true
            font: Styles.body.font
            text: row ? row.displayValue : ""
            validator: !editor.limitsAreNumbers ? null : row.decimals === 0 ? intRange : decimalRange
            color: !editor.acceptable || (row && !row.isValid) ? Colours.params.textValueInvalid : Colours.params.textValue
            background: Rectangle {
                color: "white"
                border.width: 1
                border.color: editor.acceptable ? Colours.params.textFieldBorder : Colours.params.textFieldBorderInvalid
            }
            onTextEdited: editor.edited = true
            Keys.onEscapePressed: {
                editor.escaped = true
                editor.revert()
                field.focus = false
            }
            Keys.onReturnPressed: finish()
            Keys.onEnterPressed: finish()
            function finish() {
                if (editor.acceptable)
                    field.focus = false
                else
                    editor.revert()
            }
            onActiveFocusChanged: {
                if (activeFocus)
                    return
                if (editor.escaped) {
                    editor.escaped = false
                    return
                }
                if (!editor.acceptable) {
                    editor.revert()
                    return
                }
                if (editor.edited) {
                    parameterController.setValue(row.treeUID, text)
                    editor.parameterChanged()
                }
                editor.revert()
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row ? row.units : ""
            textFormat: Text.PlainText
            font: Styles.caption1.font
            color: Colours.params.text
        }
    }

    // One step at once on press; the first repeat after 500 ms, then ever
    // shorter intervals (200 ms down to 1 ms over 5 s) until released.
    component StepButton: Image {
        id: button
        // The editor it steps (inline components do not see the file's ids).
        property var owner: null
        property bool up: true
        property bool allowed: true
        readonly property string base: up ? "../res/icons/i-param-value-increase" : "../res/icons/i-param-value-decrease"
        readonly property alias repeatTimer: repeat
        property real repeatInterval: 200
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        visible: !!owner && owner.writable && !owner.editing
        opacity: allowed ? 1 : 0.4
        width: 24
        height: 24
        source: base + (press.pressed ? "-press" : press.containsMouse ? "-hover" : "") + ".png"

        NumberAnimation on repeatInterval {
            id: speedUp
            running: false
            from: 200
            to: 1
            duration: 5000
        }
        Timer {
            id: repeat
            interval: 500
            repeat: true
            onTriggered: {
                if (!press.pressed) {
                    stop()
                    speedUp.stop()
                    return
                }
                button.owner.step(button.up)
                if (!speedUp.running && interval === 500)
                    speedUp.restart()
                interval = Math.max(1, button.repeatInterval)
            }
        }
        MouseArea {
            id: press
            anchors.fill: parent
            hoverEnabled: true
            enabled: button.allowed
            onPressed: {
                button.owner.step(button.up)
                repeat.interval = 500
                button.repeatInterval = 200
                repeat.restart()
            }
        }
    }
}
