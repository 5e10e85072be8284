import QtQuick 2.15
import "."
import "../controls"

// One bar graph of the sip-and-puff dialog: the live pressure, its peak
// since the last breath, and two drag handles for the soft and the hard
// threshold (the soft one nearer the zero line). Grows upward, or downward
// from a zero line at the top.
Item {
    id: control

    property int pressurePercent: 0
    property int softThresholdMaxPercent: 75
    property int softThresholdPercent: 25
    property int softThresholdMinPercent: 25
    property int hardThresholdMaxPercent: 95
    property int hardThresholdPercent: 75
    property int hardThresholdMinPercent: 50
    property bool downwardsGraph: false
    property color pressureColour: "#44B4FD"
    property color peakColour: "#BDE3FC"
    property color markerColour: "#445873"
    property color neutralColour: "#F0F0F0"

    readonly property int graphWidth: 360
    readonly property int graphHeight: 180
    readonly property alias peakPressurePercent: peakHolder.peak
    readonly property int requestedSoftThresholdPercent: Math.round(clamp(softHandlePercent, softThresholdMinPercent,
                                                                          softThresholdMaxPercent))
    readonly property int requestedHardThresholdPercent: Math.round(clamp(hardHandlePercent, hardThresholdMinPercent,
                                                                          hardThresholdMaxPercent))

    // Below this a breath is over: the next one starts a new peak.
    readonly property int peakResetThreshold: 5
    property real softHandlePercent: softThresholdPercent
    property real hardHandlePercent: hardThresholdPercent

    implicitWidth: graphWidth
    implicitHeight: graphHeight

    function clamp(value, low, high) {
        return Math.max(low, Math.min(high, value))
    }

    function resetPeak() {
        peakHolder.peak = 0
    }

    // The handles move within their limits and never pass each other.
    function moveSoftHandle(percent) {
        softHandlePercent = clamp(percent, softThresholdMinPercent, Math.min(softThresholdMaxPercent, hardHandlePercent))
    }
    function moveHardHandle(percent) {
        hardHandlePercent = clamp(percent, Math.max(hardThresholdMinPercent, softHandlePercent), hardThresholdMaxPercent)
    }

    // Percent to the distance from the zero line and back.
    function yOf(percent) {
        var d = graphHeight * percent / 100
        return downwardsGraph ? d : graphHeight - d
    }
    function percentAt(y) {
        var d = downwardsGraph ? y : graphHeight - y
        return 100 * d / graphHeight
    }

    onSoftThresholdPercentChanged: softHandlePercent = softThresholdPercent
    onHardThresholdPercentChanged: hardHandlePercent = hardThresholdPercent

    onPressurePercentChanged: {
        if (pressurePercent < peakResetThreshold) {
            peakHolder.armed = true
            return
        }
        if (peakHolder.armed) {
            peakHolder.armed = false
            peakHolder.peak = 0
        }
        if (pressurePercent > peakHolder.peak)
            peakHolder.peak = pressurePercent
    }

    QtObject {
        id: peakHolder
        property int peak: 0
        property bool armed: false
    }

    Rectangle {
        id: graph
        objectName: "snpGraph"
        width: control.graphWidth
        height: control.graphHeight
        color: "white"
        border.color: Colours.params.lnNormal
        clip: true

        // The neutral zone, as high as the soft threshold.
        Rectangle {
            objectName: "snpNeutralZone"
            width: parent.width
            height: control.graphHeight * control.requestedSoftThresholdPercent / 100
            y: control.downwardsGraph ? 0 : parent.height - height
            color: control.neutralColour
        }
        Rectangle {
            objectName: "snpPeakBar"
            x: parent.width / 2 - 50
            width: 100
            height: control.graphHeight * Math.min(100, control.peakPressurePercent) / 100
            y: control.downwardsGraph ? 0 : parent.height - height
            color: control.peakColour
            Behavior on height { NumberAnimation { duration: 150 } }
        }
        Rectangle {
            objectName: "snpPressureBar"
            x: parent.width / 2 - 35
            width: 70
            height: control.graphHeight * Math.max(0, Math.min(100, control.pressurePercent)) / 100
            y: control.downwardsGraph ? 0 : parent.height - height
            color: control.pressureColour
            Behavior on height { NumberAnimation { duration: 150 } }
        }

        Repeater {
            model: [
                { name: "snpSoftHandle", soft: true },
                { name: "snpHardHandle", soft: false }
            ]
            delegate: Item {
                id: handle
                objectName: modelData.name
                readonly property int requested: modelData.soft ? control.requestedSoftThresholdPercent
                                                                : control.requestedHardThresholdPercent
                readonly property bool reached: Math.max(control.pressurePercent, control.peakPressurePercent) >= requested
                width: graph.width
                height: 20
                y: control.yOf(modelData.soft ? control.softHandlePercent : control.hardHandlePercent) - height / 2
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 2
                    color: handle.reached ? Qt.lighter(control.markerColour, 2.2) : control.markerColour
                }
                Rectangle {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 18
                    radius: 9
                    color: handle.reached ? Qt.lighter(control.markerColour, 2.2) : control.markerColour
                    Text {
                        objectName: modelData.name + "Text"
                        anchors.centerIn: parent
                        text: handle.requested + "%"
                        textFormat: Text.PlainText
                        font: Styles.caption2.font
                        color: "white"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.SizeVerCursor
                    preventStealing: true
                    onPositionChanged: {
                        var y = mapToItem(graph, mouse.x, mouse.y).y
                        if (modelData.soft)
                            control.moveSoftHandle(control.percentAt(y))
                        else
                            control.moveHardHandle(control.percentAt(y))
                    }
                }
            }
        }
    }
}
