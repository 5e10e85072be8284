import QtQuick 2.15
import "."
import "../controls"
import "../controls/TextSafety.js" as TextSafety

// One cell of a chart grid: the value text above its chart.
Item {
    id: cell
    objectName: "chartCell"

    property string title: ""
    property string valueText: ""
    property alias xTitle: chart.xTitle
    property alias yTitle: chart.yTitle
    property alias yMin: chart.yMin
    property alias yMax: chart.yMax
    property alias chart: chart

    function addScrollingPoint(time, value) {
        chart.addScrollingPoint(time, value)
    }

    Text {
        id: value
        objectName: "chartValue"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.valueText
        textFormat: Text.PlainText
        font: Styles.headline.font
        color: Colours.liveDiagnostics.text
    }
    KivoLineSeries {
        id: chart
        objectName: "chart"
        anchors.top: value.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The chart title is rich text: names from the chair are escaped.
        title: TextSafety.escape(cell.title)
        xTitle: qsTrId("gui.live_diagnostics.chart.time_axis")
    }
}
