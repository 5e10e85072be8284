import QtQuick 2.15
import QtCharts 2.15
import KivoQmlTypes 1.0
import "."
import "../controls"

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

    // Appends a sample; past the first ten seconds the x range follows the
    // newest time and the oldest point goes once the series holds 200.
    function addScrollingPoint(time, value) {
        scroller.addPoint(time, value)
    }

    LDChartScroller {
        id: scroller
        series: series
        axis: xAxis
        shownSeconds: 10
        pointLimit: 200
    }

    titleFont: Styles.headline.font
    titleColor: Colours.liveDiagnostics.text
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
