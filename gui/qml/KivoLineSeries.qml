import QtQuick 2.15
import QtCharts 2.15
import "."

// A small chart of one stream: a line series on a value x axis (seconds of
// the chair's clock) and a value y axis.
ChartView {
    id: chart

    property alias lineSeries: series
    property alias xTitle: xAxis.titleText
    property alias xMin: xAxis.min
    property alias xMax: xAxis.max
    property alias yTitle: yAxis.titleText
    property alias yMin: yAxis.min
    property alias yMax: yAxis.max

    // What a scrolling chart keeps: the last ten seconds, at most 200 points.
    readonly property real shownSeconds: 10
    readonly property int pointLimit: 200

    // Appends a sample; past the first ten seconds the x range follows the
    // newest time and the oldest point goes once the series is full.
    function addScrollingPoint(time, value) {
        series.append(time, value)
        if (time > shownSeconds) {
            xAxis.min = time - shownSeconds
            xAxis.max = time
            if (series.count > pointLimit)
                series.remove(0)
        }
    }

    titleFont: Styles.headline.font
    antialiasing: true
    legend.visible: false

    ValueAxis {
        id: xAxis
        min: 0
        max: 10
        tickCount: 2
        minorTickCount: 3
        labelFormat: "%.0f"
    }
    ValueAxis {
        id: yAxis
        min: -2
        max: 2
        tickCount: 2
        minorTickCount: 3
        labelFormat: "%.0f"
    }
    LineSeries {
        id: series
        axisX: xAxis
        axisY: yAxis
    }
}
