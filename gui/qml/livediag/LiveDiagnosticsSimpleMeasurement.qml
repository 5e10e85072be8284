import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import "."
import "../controls"
import "LiveDiagnosticsFormat.js" as Format

// Angle sensors and linear sensors: the list by module (rows shown while
// their section is open) and the charts of the open section's streams.
Item {
    id: page

    property var modelToUse: null
    readonly property bool fine: typeof globalState !== "undefined" && globalState
                                 && globalState.accessLevel >= Enums.AccessLevel_HVREngineering

    objectName: "liveDiagnosticsSimpleMeasurement"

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
            width: list.width
            height: model.streaming ? rowText.implicitHeight + 16 : 0
            visible: height > 0
            clip: true
            color: rowMouse.containsMouse ? Colours.liveDiagnostics.itemHovered : Colours.liveDiagnostics.itemUnselected
            Behavior on height { NumberAnimation { duration: 100 } }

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
                text: model.channelName + ": " + Format.sectionedValueText(model.dataType, model.value, page.fine)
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
            readonly property var axis: Format.sectionedAxis(model.dataType)
            width: GridView.view.cellWidth
            height: GridView.view.cellHeight
            // The channel first: a long title loses the module's name, which
            // the section above gives.
            title: "%1, %2".arg(model.channelName).arg(model.moduleName)
            valueText: Format.sectionedValueText(model.dataType, model.value, page.fine)
            yTitle: axis.title
            yMin: axis.min
            yMax: axis.max
        }
    }
}
