import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/tuning"

// One sip-and-puff graph: the peak of a breath, the requested thresholds
// within their limits, the handles that do not pass each other, and the
// mirrored roles of the downward graph.
Item {
    id: scene
    width: 400
    height: 400

    SipAndPuffControl {
        id: up
        softThresholdMinPercent: 10
        softThresholdPercent: 30
        softThresholdMaxPercent: 60
        hardThresholdMinPercent: 40
        hardThresholdPercent: 70
        hardThresholdMaxPercent: 95
    }
    SipAndPuffControl {
        id: down
        y: 200
        downwardsGraph: true
        softThresholdMinPercent: 5
        softThresholdPercent: 20
        softThresholdMaxPercent: 50
        hardThresholdMinPercent: 30
        hardThresholdPercent: 80
        hardThresholdMaxPercent: 95
    }

    TestCase {
        name: "SipAndPuffControl"
        when: windowShown

        function init() {
            up.pressurePercent = 0
            up.resetPeak()
            up.softThresholdPercent = 31
            up.softThresholdPercent = 30
            up.hardThresholdPercent = 71
            up.hardThresholdPercent = 70
        }

        function test_peak_data() {
            return [
                { tag: "a new breath after the pressure fell below 5", pressures: [2, 40, 60, 3, 10], peaks: [0, 40, 60, 60, 10] },
                { tag: "no reset without a fall below 5", pressures: [30, 5, 20, 50], peaks: [30, 30, 30, 50] },
                { tag: "the first breath from rest", pressures: [8, 4, 4, 7], peaks: [8, 8, 8, 7] }
            ]
        }
        function test_peak(data) {
            for (var i = 0; i < data.pressures.length; ++i) {
                up.pressurePercent = data.pressures[i]
                compare(up.peakPressurePercent, data.peaks[i], "after " + data.pressures[i])
            }
        }

        function test_resetPeakClearsIt() {
            up.pressurePercent = 45
            compare(up.peakPressurePercent, 45)
            up.resetPeak()
            compare(up.peakPressurePercent, 0)
        }

        function test_handles_data() {
            return [
                { tag: "soft beyond its upper limit", soft: 90, hard: null, softWanted: 60, hardWanted: 70 },
                { tag: "soft below its lower limit", soft: -5, hard: null, softWanted: 10, hardWanted: 70 },
                { tag: "hard beyond its upper limit", soft: null, hard: 120, softWanted: 30, hardWanted: 95 },
                { tag: "hard cannot pass the soft handle", soft: 55, hard: 41, softWanted: 55, hardWanted: 55 },
                { tag: "whole percents", soft: 33.6, hard: 80.4, softWanted: 34, hardWanted: 80 }
            ]
        }
        function test_handles(data) {
            if (data.soft !== null)
                up.moveSoftHandle(data.soft)
            if (data.hard !== null)
                up.moveHardHandle(data.hard)
            compare(up.requestedSoftThresholdPercent, data.softWanted)
            compare(up.requestedHardThresholdPercent, data.hardWanted)
        }

        function test_aThresholdFromOutsideMovesItsHandle() {
            up.moveSoftHandle(50)
            up.softThresholdPercent = 25
            compare(up.requestedSoftThresholdPercent, 25)
        }

        function test_theDownwardGraphHasTheSoftHandleNearTheZeroLine() {
            var soft = findChild(down, "snpSoftHandle")
            var hard = findChild(down, "snpHardHandle")
            verify(soft && hard)
            verify(soft.y < hard.y, "the zero line is at the top")
            var upSoft = findChild(up, "snpSoftHandle")
            var upHard = findChild(up, "snpHardHandle")
            verify(upSoft.y > upHard.y, "the zero line is at the bottom")
            // Dragging the downward soft handle down (away from zero) raises it.
            mouseDrag(soft, soft.width / 2, soft.height / 2, 0, down.graphHeight * 0.1)
            verify(down.requestedSoftThresholdPercent > 20)
            verify(down.requestedSoftThresholdPercent <= 50)
        }
    }
}
