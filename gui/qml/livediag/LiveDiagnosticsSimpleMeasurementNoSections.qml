import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import "."
import "../controls"
import "LiveDiagnosticsFormat.js" as Format

// The drive and the angle sources: every stream in the list, by stream id,
// and the charts of the charted streams.
Item {
    id: page

    property var modelToUse: null
    property int maxBoostedCurrent: 120
    readonly property bool fine: typeof globalState !== "undefined" && globalState
                                 && globalState.accessLevel >= Enums.AccessLevel_HVREngineering

    objectName: "liveDiagnosticsSimpleMeasurementNoSections"

    ListView {
        id: list
        objectName: "channelList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: 320
        clip: true
        model: page.modelToUse ? page.modelToUse.sortedModel : null
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            width: list.width
            height: rowText.implicitHeight + 16
            color: rowMouse.containsMouse ? Colours.liveDiagnostics.itemHovered : Colours.liveDiagnostics.itemUnselected

            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
            }
            Text {
                id: rowText
                x: 16
                y: 8
                width: parent.width - 32
                text: model.channelName + ": " + Format.unsectionedValueText(model.dataType, model.value, page.fine)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Styles.body.font
                color: Colours.liveDiagnostics.text
            }
        }
    }

    LiveDiagnosticsChartGrid {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: list.right
        anchors.right: parent.right
        anchors.leftMargin: 8
        model: page.modelToUse ? page.modelToUse.proxyModel : null
        chartSource: page.modelToUse
        delegate: LiveDiagnosticsChartCell {
            readonly property var axis: Format.unsectionedAxis(model.dataType, page.maxBoostedCurrent)
            width: GridView.view.cellWidth
            height: GridView.view.cellHeight
            title: model.channelName
            valueText: Format.unsectionedValueText(model.dataType, model.value, page.fine)
            yTitle: axis.title
            yMin: axis.min
            yMax: axis.max
        }
    }
}
