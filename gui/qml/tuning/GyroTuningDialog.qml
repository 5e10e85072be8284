import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety
import "TuningDialog.js" as TuningDialog

// The gyro calibration: guidance while the user turns the chair (speed,
// three steps, countdown), then the results. The procedure runs on the
// engine; every close interrupts it directly (the engine thread is inside
// its polling loop).
KivoDialog {
    id: dialog
    objectName: "gyroTuningDialog"

    property bool hasSimulationActivated: false
    property bool resultSeen: false
    readonly property alias tuning: gyroTuning
    readonly property int status: gyroTuning.gyroTuningStatus
    readonly property bool calibrating: status === GyroTuning.WaitingForUserInput
                                        || status === GyroTuning.Accelerating
                                        || status === GyroTuning.CollectingData
                                        || status === GyroTuning.Decelerating
    readonly property bool finished: status === GyroTuning.CalibrationFinished
    readonly property bool collecting: status === GyroTuning.CollectingData
    readonly property bool decelerating: status === GyroTuning.Decelerating
    readonly property int secondsLeft: Math.round(gyroTuning.timeRemaining / 1000)
    readonly property color headerColour: Colours.secondMenu.headerBg

    title: qsTrId("gui.title.gyro.calibration")
    innerWidth: 420
    overrideKeyInputBehaviour: true
    // The two share the bar; the left one alone fills it while the right
    // one has no text.
    buttonsFillBar: true
    buttons: [rightButtonText(), leftButtonText()]
    buttonNames: ["gyroRightButton", "gyroLeftButton"]
    buttonActions: [pressRight, pressLeft]
    defaultButton: 0

    GyroTuning {
        id: gyroTuning
        kivoEngine: typeof kivoEngineInstance !== "undefined" ? kivoEngineInstance : null
        Component.onCompleted: io.configureGyroTuning()
    }

    function rightButtonText() {
        if (finished)
            return qsTrId("gui.button.tuning.done")
        return calibrating ? "" : qsTrId("gui.button.tuning.start")
    }
    function leftButtonText() {
        return finished ? qsTrId("gui.button.tuning.recalibrate") : qsTrId("gui.button.tuning.cancel")
    }
    // The start task's loop may be running in any status: however the
    // dialog leaves the light box, the procedure is interrupted directly.
    StackView.onRemoved: io.interruptChairTuning()

    function pressRight() {
        if (finished)
            dialog.accept(0, dialog)
        else if (!calibrating)
            io.startGyroTuning()
    }
    function pressLeft() {
        if (finished)
            gyroTuning.forceNotInCalibrationModeState()
        else
            dialog.accept(1, dialog)
    }

    function success(rc) {
        if (!rc) {
            var text = TextSafety.toRichText(EnumerationToString.engineErrorToString(io.getErrorCode(),
                                                                                      io.getErrorSpecificData()))
            if (!resultSeen) {
                resultSeen = true
                TuningDialog.closeWithWarning(dialog, text, qsTrId("gui.title.error"))
                return
            }
            gyroTuning.forceNotInCalibrationModeState()
            TuningDialog.warn(dialog, text, qsTrId("gui.title.error"))
            if (!globalState.connected) {
                io.interruptChairTuning()
                gyroTuning.forceNotInCalibrationModeState()
            }
        }
        resultSeen = true
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            if (dialog.rightButtonText() !== "")
                dialog.pressRight()
            event.accepted = true
        }
    }

    Item {
        width: parent.width
        height: 400

        // The guidance page.
        ColumnLayout {
            objectName: "gyroGuidancePage"
            visible: !dialog.finished
            anchors.fill: parent
            anchors.margins: 20
            spacing: 14

            Text {
                objectName: "gyroHeading"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                font: Styles.headline.font
                color: Colours.params.text
                text: dialog.decelerating ? qsTrId("gui.label.gyro.calibration_completed")
                    : dialog.calibrating ? qsTrId("gui.label.gyro.hold_joystick")
                    : qsTrId("gui.label.gyro.instruction")
            }
            Text {
                objectName: "gyroActionsDisabled"
                visible: !dialog.calibrating
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                font: Styles.title3bold.font
                color: Colours.params.text
                text: qsTrId("gui.label.gyro.actions_disabled")
            }

            // The speed box with its arrows.
            Row {
                visible: dialog.calibrating
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: "../res/icons/i-gyrocal-rpm-left.png"
                    opacity: dialog.status === GyroTuning.WaitingForUserInput || dialog.status === GyroTuning.Accelerating
                             || dialog.collecting ? 1 : 0
                }
                Rectangle {
                    objectName: "gyroSpeedBox"
                    width: 110
                    height: 80
                    radius: 6
                    border.color: dialog.headerColour
                    border.width: 2
                    color: dialog.collecting || dialog.decelerating ? dialog.headerColour : "white"
                    Column {
                        anchors.centerIn: parent
                        Text {
                            objectName: "gyroRpm"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: String(Math.round(gyroTuning.currentRpm))
                            textFormat: Text.PlainText
                            font: Styles.title1.font
                            color: dialog.collecting || dialog.decelerating ? "white" : Colours.params.text
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "rpm"
                            textFormat: Text.PlainText
                            font: Styles.caption2.font
                            color: dialog.collecting || dialog.decelerating ? "white" : Colours.params.text
                        }
                    }
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: "../res/icons/i-gyrocal-rpm-right.png"
                    opacity: dialog.collecting || dialog.decelerating ? 1 : 0
                }
            }

            // The three steps: unlit markers, lit ones over them, and the bars
            // between them.
            Item {
                objectName: "gyroSteps"
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                readonly property real gap: (width - 3 * 32) / 2
                readonly property real firstBar: dialog.status === GyroTuning.WaitingForUserInput
                                                 || dialog.status === GyroTuning.Accelerating
                                                 ? gyroTuning.percentageOfCompletion / 100
                                                 : dialog.collecting || dialog.decelerating ? 1 : 0
                readonly property real secondBar: dialog.collecting ? gyroTuning.percentageOfCompletion / 100
                                                  : dialog.decelerating ? 1 : 0
                Rectangle { x: 32; y: 18; width: parent.gap; height: 4; color: "#E5E5EA" }
                Rectangle { x: 64 + parent.gap; y: 18; width: parent.gap; height: 4; color: "#E5E5EA" }
                Rectangle {
                    objectName: "gyroBar1"
                    x: 32; y: 18; height: 4
                    width: parent.gap * Math.max(0, Math.min(1, parent.firstBar))
                    color: dialog.headerColour
                }
                Rectangle {
                    objectName: "gyroBar2"
                    visible: dialog.collecting || dialog.decelerating
                    x: 64 + parent.gap; y: 18; height: 4
                    width: parent.gap * Math.max(0, Math.min(1, parent.secondBar))
                    color: dialog.headerColour
                }
                Repeater {
                    model: 3
                    Item {
                        x: index * (32 + parent.gap)
                        y: 4
                        width: 32
                        height: 32
                        Image { source: "../res/icons/i-gyrocal-steps.png" }
                        Image {
                            objectName: "gyroStep" + (index + 1)
                            visible: index === 0 ? dialog.calibrating
                                   : index === 1 ? dialog.collecting || dialog.decelerating
                                   : dialog.decelerating
                            source: "../res/icons/i-gyrocal-step" + (index + 1) + ".png"
                        }
                    }
                }
            }

            Row {
                visible: dialog.collecting
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                Text {
                    objectName: "gyroSecondsLeft"
                    text: String(dialog.secondsLeft)
                    textFormat: Text.PlainText
                    font: Styles.title1.font
                    color: Colours.params.text
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("gui.label.gyro.hold_for_seconds", dialog.secondsLeft)
                    textFormat: Text.PlainText
                    font: Styles.body.font
                    color: Colours.params.text
                }
            }
            Text {
                visible: dialog.decelerating
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("gui.label.gyro.finalize")
                textFormat: Text.PlainText
                font: Styles.body.font
                color: Colours.params.text
            }
            Item { Layout.fillHeight: true }
        }

        // The result page.
        ColumnLayout {
            objectName: "gyroResultPage"
            visible: dialog.finished
            anchors.fill: parent
            anchors.margins: 20
            spacing: 16
            Image { Layout.alignment: Qt.AlignHCenter; source: "../res/icons/i-dialog-ok.png" }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("gui.label.gyro.calibration_success")
                textFormat: Text.PlainText
                font: Styles.headline.font
                color: Colours.params.text
            }
            GridLayout {
                Layout.alignment: Qt.AlignHCenter
                columns: 2
                columnSpacing: 30
                rowSpacing: 8
                Text { text: qsTrId("gui.label.gyro.turn_speed_gain"); textFormat: Text.PlainText; font: Styles.body.font; color: Colours.params.text }
                Text {
                    objectName: "gyroGain"
                    text: Number(gyroTuning.turnDemandPerDps).toLocaleString(Qt.locale(), "f", 4)
                    textFormat: Text.PlainText; font: Styles.bodybold.font; color: Colours.params.text
                }
                Text { text: qsTrId("gui.label.gyro.x_axis_offset"); textFormat: Text.PlainText; font: Styles.body.font; color: Colours.params.text }
                Text {
                    objectName: "gyroOffsetX"
                    text: qsTrId("gui.label.gyro.axis_offset_unit").arg(gyroTuning.rotationalOffsetInXAxis)
                    textFormat: Text.PlainText; font: Styles.bodybold.font; color: Colours.params.text
                }
                Text { text: qsTrId("gui.label.gyro.y_axis_offset"); textFormat: Text.PlainText; font: Styles.body.font; color: Colours.params.text }
                Text {
                    objectName: "gyroOffsetY"
                    text: qsTrId("gui.label.gyro.axis_offset_unit").arg(gyroTuning.rotationalOffsetInYAxis)
                    textFormat: Text.PlainText; font: Styles.bodybold.font; color: Colours.params.text
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
