import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import KivoQmlTypes 1.0
import hvr.EngineError 1.0
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety
import "TuningDialog.js" as TuningDialog

// Joystick shaping of one joystick: the stick's four arms with the shaping
// value and the live deflection of each direction, and a row per direction
// with buttons to nudge it. Done commits the values into the chair's
// program; every closing stops the procedure with a queued interrupt.
KivoDialog {
    id: dialog
    objectName: "joystickShapingDialog"

    property int documentHandle: 0
    property int nodeId: 0
    property string inputName: ""
    readonly property alias shaping: joystickShaping
    readonly property var rowModel: joystickShaping.parameterListModel()
    property bool interruptQueued: false
    // Bars shorter than this are not drawn; a value below the quadrant's
    // minimum is drawn at this length.
    readonly property int minimumNeutralWindow: 10
    readonly property real armLength: 140
    readonly property real armWidth: 36
    readonly property real armRoot: 26

    title: qsTrId("gui.dialog.joystickshaping.title").arg(inputName)
    innerWidth: 660
    // Done on the right, Restart, Cancel on the left; Done and Restart only
    // once a value changed.
    buttonsFillBar: true
    buttons: [qsTrId("gui.button.tuning.done"), qsTrId("gui.button.tuning.restart"), qsTrId("gui.button.tuning.cancel")]
    buttonNames: ["joystickDoneButton", "joystickRestartButton", "joystickCancelButton"]
    buttonActions: [function () { joystickShaping.commit() }, function () { joystickShaping.reset() }]
    defaultButton: 0
    // No key presses Done: it writes into the chair's program.
    overrideKeyInputBehaviour: true
    disabledButtons: joystickShaping.parametersChanged ? [] : [0, 1]

    JoystickShaping {
        id: joystickShaping
        handle: dialog.documentHandle
        kivoEngine: typeof kivoEngineInstance !== "undefined" ? kivoEngineInstance : null
        Component.onCompleted: io.startJoystickShaping(dialog.nodeId)
    }

    function queueInterruptOnce() {
        if (interruptQueued)
            return
        interruptQueued = true
        io.queuedInterruptChairTuning()
    }

    function closeWithError(code, data) {
        TuningDialog.closeWithWarning(dialog, TextSafety.toRichText(EnumerationToString.engineErrorToString(code, data)),
                                      qsTrId("gui.title.error"))
    }

    function success(rc) {
        if (!rc)
            closeWithError(io.getErrorCode(), io.getErrorSpecificData())
    }

    StackView.onRemoved: queueInterruptOnce()

    Connections {
        target: io
        ignoreUnknownSignals: true
        // The repeating status request failed; the last task (the start) went well.
        function onJoystickShapingError() { dialog.closeWithError(EngineError.GenericCommsError) }
        function onJoystickShapingCommitComplete() { dialog.accept(0, dialog) }
    }

    // The smoothed stick position for drawing.
    property real drawnX: joystickShaping.joystickX
    property real drawnY: joystickShaping.joystickY
    Behavior on drawnX { NumberAnimation { duration: 120 } }
    Behavior on drawnY { NumberAnimation { duration: 120 } }
    onDrawnXChanged: stick.requestPaint()
    onDrawnYChanged: stick.requestPaint()
    Connections {
        target: dialog.rowModel
        function onDataChanged() { stick.requestPaint() }
    }

    // The row of the model for an arm: forward, right, backward, left.
    function rowValue(row, role) {
        return rowModel ? rowModel.data(rowModel.index(row, 0), role) : undefined
    }

    Item {
        width: parent.width
        height: 315 - 40 - 45

        Canvas {
            id: stick
            objectName: "joystickDrawing"
            x: 10
            width: 320
            height: parent.height
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var cx = width / 2
                var cy = height / 2
                var scale = Math.min(cx, cy) / (dialog.armLength + 10)
                // Arms clockwise from up: forward, right, backward, left.
                var arms = [
                    { row: JoystickShaping.Forward, angle: -Math.PI / 2, deflection: Math.max(0, dialog.drawnY) },
                    { row: JoystickShaping.Right, angle: 0, deflection: Math.max(0, dialog.drawnX) },
                    { row: JoystickShaping.Backward, angle: Math.PI / 2, deflection: Math.max(0, -dialog.drawnY) },
                    { row: JoystickShaping.Left, angle: Math.PI, deflection: Math.max(0, -dialog.drawnX) }
                ]
                ctx.translate(cx, cy)
                ctx.scale(scale, scale)
                for (var i = 0; i < arms.length; ++i) {
                    var arm = arms[i]
                    ctx.save()
                    ctx.rotate(arm.angle + Math.PI / 2)
                    var w = dialog.armWidth
                    ctx.strokeStyle = Colours.joystickShapingDialog.lines
                    ctx.lineWidth = 2
                    ctx.strokeRect(-w / 2, -dialog.armLength, w, dialog.armLength - dialog.armRoot)
                    var value = dialog.rowValue(arm.row, JoystickShaping.ValueRole) || 0
                    var minValue = dialog.rowValue(arm.row, JoystickShaping.MinValueRole) || 0
                    var initial = dialog.rowValue(arm.row, JoystickShaping.InitialValueRole)
                    dialog.drawBar(ctx, value, minValue, w - 8,
                                   initial ? Colours.joystickShapingDialog.initialValue
                                           : Colours.joystickShapingDialog.nonInitialValue)
                    dialog.drawBar(ctx, arm.deflection, 0, w - 20, Colours.joystickShapingDialog.activeDeflection)
                    ctx.restore()
                }
                ctx.fillStyle = Colours.joystickShapingDialog.backgroundDark
                ctx.beginPath()
                ctx.arc(0, 0, dialog.armRoot - 4, 0, 2 * Math.PI)
                ctx.fill()
            }
        }

        ColumnLayout {
            objectName: "joystickRows"
            x: 350
            width: parent.width - 370
            y: 6
            spacing: 2
            enabled: joystickShaping.ready
            opacity: joystickShaping.ready ? 1 : 0.4

            Repeater {
                model: dialog.rowModel
                delegate: RowLayout {
                    objectName: "joystickRow" + index
                    Layout.fillWidth: true
                    spacing: 8
                    Rectangle {
                        Layout.preferredWidth: 8
                        Layout.preferredHeight: 8
                        radius: 4
                        opacity: model.initialValue ? 0 : 1
                        color: model.activeDeflection ? Colours.joystickShapingDialog.activeDeflection
                                                      : Colours.joystickShapingDialog.nonInitialValue
                    }
                    Text {
                        Layout.fillWidth: true
                        text: model.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Styles.body.font
                        color: Colours.params.text
                        opacity: model.initialValue ? 0.5 : 1
                    }
                    KivoButton {
                        objectName: "joystickDecrease" + index
                        text: "\u2212"
                        implicitHeight: 26
                        Layout.preferredWidth: 34
                        enabled: model.decreaseEnabled && joystickShaping.ready
                        opacity: enabled ? 1 : 0.4
                        onClicked: joystickShaping.offsetParameter(model.pid, -1)
                    }
                    KivoButton {
                        objectName: "joystickIncrease" + index
                        text: "+"
                        implicitHeight: 26
                        Layout.preferredWidth: 34
                        enabled: model.increaseEnabled && joystickShaping.ready
                        opacity: enabled ? 1 : 0.4
                        onClicked: joystickShaping.offsetParameter(model.pid, 1)
                    }
                    Text {
                        objectName: "joystickValue" + index
                        Layout.preferredWidth: 48
                        horizontalAlignment: Text.AlignRight
                        text: Math.round(model.value) + "%"
                        textFormat: Text.PlainText
                        font: Styles.bodybold.font
                        color: Colours.params.text
                        opacity: model.initialValue || !joystickShaping.ready ? 0.5 : 1
                    }
                }
            }
            Text {
                objectName: "joystickHelp"
                Layout.fillWidth: true
                Layout.topMargin: 4
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font: Styles.caption2.font
                color: Colours.dialog.greyText
                text: qsTrId("gui.dialog.joystickshaping.help") + "\n\n"
                      + (joystickShaping.parametersChanged ? qsTrId("gui.dialog.joystickshaping.done_help")
                                                           : qsTrId("gui.dialog.joystickshaping.start_help"))
            }
        }
    }

    // One bar from the centre along an arm (the arm drawn pointing up).
    function drawBar(ctx, percent, minValue, w, colour) {
        if (percent < minimumNeutralWindow)
            return
        var shown = percent < minValue ? minimumNeutralWindow : percent
        var length = armLength * Math.min(100, shown) / 100
        ctx.fillStyle = colour
        if (length <= armRoot) {
            // Too short to leave the root: a small triangle.
            ctx.beginPath()
            ctx.moveTo(-6, -armRoot)
            ctx.lineTo(6, -armRoot)
            ctx.lineTo(0, -armRoot - 8)
            ctx.closePath()
            ctx.fill()
            return
        }
        ctx.fillRect(-w / 2, -length, w, length - armRoot)
    }
}
