import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"
import "LiveDiagnosticsFormat.js" as Format

// The actuator channels: the list by module (rows shown while their section
// is open) and the current charts of the open section's channels.
Item {
    id: page

    property var modelToUse: null

    objectName: "liveDiagnosticsActuatorChannel"

    ListView {
        id: list

        property string expandedSection: ""

        objectName: "channelList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: 320
        clip: true
        model: page.modelToUse
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        section.property: "moduleName"
        section.delegate: Component {
            LiveDiagnosticsSectionHeader {
                listView: list
                modelToUse: page.modelToUse
                sectionName: section
            }
        }
        delegate: Rectangle {
            id: row
            width: list.width
            height: model.streaming ? rowContent.implicitHeight + 16 : 0
            visible: height > 0
            clip: true
            color: rowMouse.containsMouse ? Colours.liveDiagnostics.itemHovered : Colours.liveDiagnostics.itemUnselected
            Behavior on height { NumberAnimation { duration: 100 } }

            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
            }
            Column {
                id: rowContent
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 2
                Text {
                    text: model.channelName
                    textFormat: Text.PlainText
                    font: Styles.bodybold.font
                    elide: Text.ElideRight
                    width: parent.width
                    color: Colours.liveDiagnostics.text
                }
                Text {
                    text: qsTrId("gui.live_diagnostics.actuator_channels.actuator_status") + ": " + model.status
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.WordWrap
                    font: Styles.body.font
                    color: Colours.liveDiagnostics.text
                }
                Text {
                    visible: model.currentId !== 1024
                    text: qsTrId("gui.live_diagnostics.actuator_channels.current") + ": "
                          + "%1 A".arg(Format.fixed(model.current, 1))
                    textFormat: Text.PlainText
                    font: Styles.body.font
                    color: Colours.liveDiagnostics.text
                }
                Text {
                    visible: model.currentId !== 1024
                    text: qsTrId("gui.live_diagnostics.actuator_channels.min_current") + ": "
                          + "%1 A".arg(Format.fixed(model.minCurrent, 1))
                    textFormat: Text.PlainText
                    font: Styles.body.font
                    color: Colours.liveDiagnostics.text
                }
                Text {
                    visible: model.currentId !== 1024
                    text: qsTrId("gui.live_diagnostics.actuator_channels.max_current") + ": "
                          + "%1 A".arg(Format.fixed(model.maxCurrent, 1))
                    textFormat: Text.PlainText
                    font: Styles.body.font
                    color: Colours.liveDiagnostics.text
                }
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
            width: GridView.view.cellWidth
            height: GridView.view.cellHeight
            // The channel first: a long title loses the module's name, which
            // the section above gives.
            title: "%1, %2".arg(model.channelName).arg(model.moduleName)
            valueText: "%1 A".arg(Format.fixed(model.current, 1))
            yTitle: qsTrId("gui.live_diagnostics.chart.current_axis")
            yMin: -model.yAxisMax
            yMax: model.yAxisMax
        }
    }
}
