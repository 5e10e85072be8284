import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.CommonDefs 1.0
import KivoQmlTypes 1.0
import hvr.EngineError 1.0
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety
import "TuningDialog.js" as TuningDialog

// The sip-and-puff input of the document's chair: the live breath pressure
// on a puff graph (up) and a sip graph (down), the input state the chair
// decides on, and the four thresholds, dragged on the graphs and written
// into the program at once (live update carries them to the chair). Every
// closing stops the procedure with a queued interrupt.
KivoDialog {
    id: dialog
    objectName: "sipAndPuffDialog"

    property int documentHandle: 0
    readonly property alias sipAndPuff: snp
    readonly property alias puffGraph: puffGraph
    readonly property alias sipGraph: sipGraph
    property bool graphsReady: false
    property bool interruptQueued: false
    // The last known state's text, colour and icon (unknown states keep them).
    property string stateText: qsTrId("gui.dialog.snp.status.neutral")
    property color stateColour: "#445873"
    property string stateIcon: "../res/icons/pc-arrow-noinput.png"

    title: qsTrId("gui.dialog.snp.title")
    innerWidth: puffGraph.graphWidth + 40
    buttons: [qsTrId("gui.button.tuning.done")]

    SipAndPuff {
        id: snp
        handle: dialog.documentHandle
        kivoEngine: typeof kivoEngineInstance !== "undefined" ? kivoEngineInstance : null
        Component.onCompleted: io.startSipAndPuffTuning()
        onStateChanged: dialog.showState(state)
        onPressurePercentageChanged: {
            if (pressurePercentage < -5)
                puffGraph.resetPeak()
            else if (pressurePercentage > 5)
                sipGraph.resetPeak()
        }
    }

    readonly property var stateLooks: [
        { text: QT_TRID_NOOP("gui.dialog.snp.status.neutral"), colour: "#445873", icon: "../res/icons/pc-arrow-noinput.png" },
        { text: QT_TRID_NOOP("gui.dialog.snp.status.soft_sip"), colour: "#F76E3C", icon: "../res/icons/pc-arrow-sip-soft.png" },
        { text: QT_TRID_NOOP("gui.dialog.snp.status.soft_puff"), colour: "#44B5FD", icon: "../res/icons/pc-arrow-puff-soft.png" },
        { text: QT_TRID_NOOP("gui.dialog.snp.status.hard_sip"), colour: "#F76E3C", icon: "../res/icons/pc-arrow-sip-hard.png" },
        { text: QT_TRID_NOOP("gui.dialog.snp.status.hard_puff"), colour: "#44B5FD", icon: "../res/icons/pc-arrow-puff-hard.png" }
    ]

    function showState(state) {
        if (state < 0 || state >= stateLooks.length)
            return
        stateText = qsTrId(stateLooks[state].text)
        stateColour = stateLooks[state].colour
        stateIcon = stateLooks[state].icon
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
        function onSipAndPuffError() { dialog.closeWithError(EngineError.GenericCommsError) }
    }
    Connections {
        target: typeof globalState !== "undefined" ? globalState : null
        ignoreUnknownSignals: true
        function onStateChanged() {
            if (globalState.state !== CommonDefs.ConnectionState_LiveUpdate)
                TuningDialog.closeWithWarning(dialog, TextSafety.escape(qsTrId("gui.error.snp.live_update_exit")),
                                              qsTrId("gui.title.warning"))
        }
    }

    Column {
        x: 20
        width: puffGraph.graphWidth
        spacing: 8
        topPadding: 10
        bottomPadding: 10

        SipAndPuffControl {
            id: puffGraph
            objectName: "snpPuffGraph"
            pressurePercent: snp.pressurePercentage > 0 ? snp.pressurePercentage : 0
            pressureColour: "#44B4FD"
            peakColour: "#BDE3FC"
            onRequestedSoftThresholdPercentChanged: if (dialog.graphsReady) snp.setSoftPuffPercentage(requestedSoftThresholdPercent)
            onRequestedHardThresholdPercentChanged: if (dialog.graphsReady) snp.setHardPuffPercentage(requestedHardThresholdPercent)
        }

        Item {
            objectName: "snpStatusLine"
            width: parent.width
            height: 44
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Image {
                    objectName: "snpStateIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    source: dialog.stateIcon
                }
                Text {
                    objectName: "snpStateText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.stateText
                    textFormat: Text.PlainText
                    font: Styles.sipAndPuff.font
                    color: dialog.stateColour
                }
            }
            Column {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "snpPeak"
                    anchors.right: parent.right
                    text: Math.max(puffGraph.peakPressurePercent, sipGraph.peakPressurePercent) + "%"
                    textFormat: Text.PlainText
                    font: Styles.sipAndPuffLarge.font
                    color: Colours.params.text
                }
                Text {
                    anchors.right: parent.right
                    text: qsTrId("gui.dialog.snp.label.peak")
                    textFormat: Text.PlainText
                    font: Styles.caption2.font
                    color: Colours.dialog.greyText
                }
            }
        }

        SipAndPuffControl {
            id: sipGraph
            objectName: "snpSipGraph"
            downwardsGraph: true
            pressurePercent: snp.pressurePercentage < 0 ? -snp.pressurePercentage : 0
            pressureColour: "#F76D3C"
            peakColour: "#FCD3C4"
            onRequestedSoftThresholdPercentChanged: if (dialog.graphsReady) snp.setSoftSipPercentage(requestedSoftThresholdPercent)
            onRequestedHardThresholdPercentChanged: if (dialog.graphsReady) snp.setHardSipPercentage(requestedHardThresholdPercent)
        }
    }

    // The graphs take the thresholds once; later property changes (the
    // writes coming back) do not move the handles.
    Component.onCompleted: {
        puffGraph.softThresholdMinPercent = snp.softPuffMinPercentage
        puffGraph.softThresholdMaxPercent = snp.softPuffMaxPercentage
        puffGraph.hardThresholdMinPercent = snp.hardPuffMinPercentage
        puffGraph.hardThresholdMaxPercent = snp.hardPuffMaxPercentage
        puffGraph.softThresholdPercent = snp.softPuffPercentage
        puffGraph.hardThresholdPercent = snp.hardPuffPercentage
        sipGraph.softThresholdMinPercent = snp.softSipMinPercentage
        sipGraph.softThresholdMaxPercent = snp.softSipMaxPercentage
        sipGraph.hardThresholdMinPercent = snp.hardSipMinPercentage
        sipGraph.hardThresholdMaxPercent = snp.hardSipMaxPercentage
        sipGraph.softThresholdPercent = snp.softSipPercentage
        sipGraph.hardThresholdPercent = snp.hardSipPercentage
        graphsReady = true
    }
}
