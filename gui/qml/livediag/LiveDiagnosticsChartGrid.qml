import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// The grid of scrolling charts of a page: each newChartValue of the page's
// row model goes to the chart of that proxy row, when it is shown. Two rows
// of charts fit the grid's height whole (at most 360 each); cells take the
// grid's cell size.
GridView {
    id: grid

    property var chartSource: null
    property int chartWidth: 360
    property int chartHeight: Math.max(240, Math.min(360, Math.floor(height / 2)))

    objectName: "chartGrid"
    cellWidth: chartWidth
    cellHeight: chartHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Connections {
        target: grid.chartSource
        function onNewChartValue(time, current, row) {
            if (row < 0)
                return
            var chart = grid.itemAtIndex(row)
            if (chart)
                chart.addScrollingPoint(time, current)
        }
    }
}
