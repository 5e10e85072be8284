import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import hvr.Enums 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety
import "TuningDialog.js" as TuningDialog

// The load-compensation tuning: an introduction page, then both motors'
// progress gauges, their estimated resistances and the issue that holds a
// motor back. The procedure runs on the engine; Start and every close
// interrupt it directly (it holds the engine thread while polling), and
// Start begins it anew once the interrupted poll has ended.
KivoDialog {
    id: dialog
    objectName: "alcTuningDialog"

    property bool hasSimulationActivated: false
    property bool dialogSeen: false
    // The first task result closes the dialog on failure; later ones reset.
    property bool resultSeen: false
    readonly property color motor1Colour: "#913CCD"
    readonly property color motor2Colour: "#F76E3C"
    readonly property alias tuning: alcTuning

    title: qsTrId("gui.title.alc.dialogTitle")
    innerWidth: 420
    overrideKeyInputBehaviour: true
    // The introduction's OK alone; then Start on the right and Close, the
    // default, on its left.
    buttonsFillBar: true
    buttons: dialogSeen ? [qsTrId("gui.button.tuning.start"), qsTrId("gui.button.close")] : [qsTrId("gui.button.ok")]
    buttonNames: dialogSeen ? ["alcStartButton", "alcCloseButton"] : ["alcOkButton"]
    buttonActions: dialogSeen ? [startTuning, closeDialog] : [function () { dialog.dialogSeen = true }]
    defaultButton: dialogSeen ? 1 : 0
    disabledButtons: dialogSeen && starting ? [0] : []

    ALCTuning {
        id: alcTuning
        kivoEngine: typeof kivoEngineInstance !== "undefined" ? kivoEngineInstance : null
        Component.onCompleted: io.configureALCTuning()
    }

    // However the dialog leaves the light box, the procedure is interrupted
    // directly.
    StackView.onRemoved: io.interruptChairTuning()

    function closeDialog() {
        dialog.accept(0, dialog)
    }

    // Between a press of Start and the end of its task.
    property bool starting: false
    // The dialog's task (the configure task from creation, then each start
    // task) holds the engine until it ends: while the chair runs the
    // procedure, it polls until interrupted.
    property bool polling: true
    // Start waits for the interrupted poll to end: a task queued behind it
    // would bring the light box's busy indicator over this dialog for the
    // whole run, hiding the progress and Close.
    property bool startAfterPoll: false

    function startTuning() {
        if (starting)
            return
        starting = true
        io.interruptChairTuning()
        if (polling) {
            startAfterPoll = true
            return
        }
        polling = true
        io.startALCTuning()
    }

    function success(rc) {
        polling = false
        if (startAfterPoll) {
            startAfterPoll = false
            if (rc) {
                resultSeen = true
                polling = true
                io.startALCTuning()
                return
            }
        }
        starting = false
        if (!rc) {
            var text = TextSafety.toRichText(EnumerationToString.engineErrorToString(io.getErrorCode(),
                                                                                      io.getErrorSpecificData()))
            if (!resultSeen) {
                resultSeen = true
                TuningDialog.closeWithWarning(dialog, text, qsTrId("gui.title.error"))
                return
            }
            alcTuning.forceNotInCalibrationModeState()
            TuningDialog.warn(dialog, text, qsTrId("gui.title.error"))
        }
        resultSeen = true
    }

    // The issue text of a motor status in a category's row of _issueIds.
    function issueText(category, status) {
        var row = category === ALCTuning.CommonIssue ? 0 : category === ALCTuning.SingleIssueRight ? 2 : 1
        var column = status === ALCTuning.NotEnoughMotor ? 0 : status === ALCTuning.NotEnoughSpeed ? 1
                   : status === ALCTuning.TooMuchMotor ? 2 : -1
        return column < 0 ? "" : qsTrId(_issueIds[row * 3 + column])
    }
    // Rows: both motors, motor 1, motor 2; columns: too little current,
    // too slow, too much current.
    readonly property var _issueIds: [
        QT_TRID_NOOP("gui.label.alc.currentTooLowBoth"), QT_TRID_NOOP("gui.label.alc.speedTooLowBoth"),
        QT_TRID_NOOP("gui.label.alc.currentTooHighBoth"), QT_TRID_NOOP("gui.label.alc.currentTooLowM1"),
        QT_TRID_NOOP("gui.label.alc.speedTooLowM1"), QT_TRID_NOOP("gui.label.alc.currentTooHighM1"),
        QT_TRID_NOOP("gui.label.alc.currentTooLowM2"), QT_TRID_NOOP("gui.label.alc.speedTooLowM2"),
        QT_TRID_NOOP("gui.label.alc.currentTooHighM2")
    ]
    readonly property string firstIssueText: alcTuning.tuningStatus === ALCTuning.InProgressWithIssue
        ? issueText(alcTuning.issuesCategory, alcTuning.issuesCategory === ALCTuning.SingleIssueRight
                    ? alcTuning.tuningStatusM2 : alcTuning.tuningStatusM1)
        : ""
    readonly property string secondIssueText: alcTuning.issuesCategory === ALCTuning.DistinctIssue
        ? issueText(ALCTuning.SingleIssueRight, alcTuning.tuningStatusM2) : ""

    Keys.onPressed: {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            if (dialog.dialogSeen)
                dialog.closeDialog()
            else
                dialog.dialogSeen = true
            event.accepted = true
        }
    }

    Item {
        width: parent.width
        height: 430

        ColumnLayout {
            id: tuningPage
            objectName: "alcTuningPage"
            anchors.fill: parent
            anchors.margins: 15
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                spacing: 40
                Repeater {
                    model: [
                        { title: qsTrId("gui.label.alc.motor1"), colour: dialog.motor1Colour, motor: 1 },
                        { title: qsTrId("gui.label.alc.motor2"), colour: dialog.motor2Colour, motor: 2 }
                    ]
                    delegate: Item {
                        id: motorBlock
                        objectName: "alcMotor" + modelData.motor
                        readonly property int status: modelData.motor === 1 ? alcTuning.tuningStatusM1
                                                                            : alcTuning.tuningStatusM2
                        readonly property int percent: Math.round(modelData.motor === 1 ? alcTuning.tuningProgressM1
                                                                                        : alcTuning.tuningProgressM2)
                        readonly property bool settled: status !== ALCTuning.NotInTuningMode
                                                        && status !== ALCTuning.InProgress
                        Layout.preferredWidth: 160
                        Layout.preferredHeight: 190
                        Text {
                            id: motorTitle
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.title
                            textFormat: Text.PlainText
                            font: Styles.headline.font
                            color: modelData.colour
                        }
                        Item {
                            id: gauge
                            width: 150
                            height: 150
                            anchors.top: motorTitle.bottom
                            anchors.topMargin: 10
                            anchors.horizontalCenter: parent.horizontalCenter
                            opacity: motorBlock.settled ? 0.4 : 1.0
                            Canvas {
                                id: ring
                                anchors.fill: parent
                                property int percent: motorBlock.percent
                                property color colour: modelData.colour
                                onPercentChanged: requestPaint()
                                onPaint: {
                                    var ctx = getContext("2d")
                                    ctx.reset()
                                    var c = width / 2
                                    ctx.lineWidth = 12
                                    ctx.strokeStyle = "#E5E5EA"
                                    ctx.beginPath()
                                    ctx.arc(c, c, c - 10, 0, 2 * Math.PI)
                                    ctx.stroke()
                                    if (percent > 0) {
                                        ctx.strokeStyle = colour
                                        ctx.beginPath()
                                        ctx.arc(c, c, c - 10, -Math.PI / 2,
                                                -Math.PI / 2 + 2 * Math.PI * Math.min(percent, 100) / 100)
                                        ctx.stroke()
                                    }
                                }
                            }
                            Row {
                                anchors.centerIn: parent
                                Text {
                                    id: percentNumber
                                    objectName: "alcProgress" + modelData.motor
                                    text: String(motorBlock.percent)
                                    textFormat: Text.PlainText
                                    font: Styles.title1.font
                                    color: Colours.params.text
                                }
                                Text {
                                    text: "%"
                                    textFormat: Text.PlainText
                                    font: Styles.title3.font
                                    color: Colours.params.text
                                    anchors.baseline: percentNumber.baseline
                                }
                            }
                        }
                        Image {
                            objectName: "alcBadge" + modelData.motor
                            visible: motorBlock.settled
                            source: motorBlock.status === ALCTuning.Finished ? "../res/icons/i-dialog-ok.png"
                                                                          : "../res/icons/i-dialog-info.png"
                            anchors.right: gauge.right
                            anchors.bottom: gauge.bottom
                        }
                    }
                }
            }

            Text {
                text: qsTrId("gui.label.alc.calibrationResult")
                textFormat: Text.PlainText
                font: Styles.subhead.font
                color: Colours.params.text
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                color: "#F0F0F0"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    Text {
                        objectName: "alcResistance1"
                        Layout.fillWidth: true
                        text: qsTrId("gui.label.alc.calibrationUnit").arg(alcTuning.estimatedResistanceM1)
                        textFormat: Text.PlainText
                        font: Styles.body.font
                        color: dialog.motor1Colour
                    }
                    Text {
                        objectName: "alcResistance2"
                        text: qsTrId("gui.label.alc.calibrationUnit").arg(alcTuning.estimatedResistanceM2)
                        textFormat: Text.PlainText
                        font: Styles.body.font
                        color: dialog.motor2Colour
                    }
                }
            }

            // Issue boxes: as high as their longest possible text, so that the
            // layout does not jump.
            Repeater {
                model: [
                    { name: "alcIssue1", text: dialog.firstIssueText,
                      left: alcTuning.issuesCategory === ALCTuning.SingleIssueLeft
                            || alcTuning.issuesCategory === ALCTuning.DistinctIssue
                            || alcTuning.issuesCategory === ALCTuning.CommonIssue,
                      right: alcTuning.issuesCategory === ALCTuning.SingleIssueRight
                             || alcTuning.issuesCategory === ALCTuning.CommonIssue,
                      shown: alcTuning.tuningStatus === ALCTuning.InProgressWithIssue },
                    { name: "alcIssue2", text: dialog.secondIssueText, left: false, right: true,
                      shown: alcTuning.issuesCategory === ALCTuning.DistinctIssue }
                ]
                delegate: Rectangle {
                    objectName: modelData.name
                    visible: modelData.shown
                    Layout.fillWidth: true
                    Layout.preferredHeight: longest.implicitHeight + 16
                    color: "#F7F7F9"
                    Rectangle { visible: modelData.left; width: 5; height: parent.height; color: dialog.motor1Colour }
                    Rectangle {
                        visible: modelData.right
                        width: 5
                        height: parent.height
                        anchors.right: parent.right
                        color: dialog.motor2Colour
                    }
                    Text {
                        id: longest
                        visible: false
                        width: parent.width - 30
                        wrapMode: Text.Wrap
                        font: Styles.caption1.font
                        text: {
                            var best = ""
                            for (var i = 0; i < dialog._issueIds.length; ++i) {
                                var t = qsTrId(dialog._issueIds[i])
                                if (t.length > best.length)
                                    best = t
                            }
                            return best
                        }
                    }
                    Text {
                        objectName: modelData.name + "Text"
                        anchors.verticalCenter: parent.verticalCenter
                        x: 15
                        width: parent.width - 30
                        wrapMode: Text.Wrap
                        text: modelData.text
                        textFormat: Text.PlainText
                        font: Styles.caption1.font
                        color: Colours.params.text
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }

        // Both motors veiled until the first record.
        Rectangle {
            objectName: "alcVeil"
            visible: alcTuning.tuningStatus === ALCTuning.NotInTuningMode
            x: 0
            y: 0
            width: parent.width
            height: 230
            color: "white"
            opacity: 0.7
        }

        Rectangle {
            objectName: "alcIntroduction"
            anchors.fill: parent
            visible: !dialog.dialogSeen
            color: "white"
            Text {
                anchors.fill: parent
                anchors.margins: 30
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("gui.title.alc.dialogPopup")
                textFormat: Text.PlainText
                font: Styles.body.font
                color: Colours.params.text
            }
        }
    }
}
