import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"
import "LiveDiagnosticsFormat.js" as Format

// The control inputs: the list by module, rows shown while their section
// is open; no charts.
Item {
    id: page

    property var modelToUse: null

    objectName: "liveDiagnosticsControlInput"

    ListView {
        id: list

        property string expandedSection: ""

        objectName: "channelList"
        anchors.fill: parent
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
                    color: Colours.liveDiagnostics.text
                }
                Text {
                    text: qsTrId("gui.live_diagnostics.control_input.title.status") + ": " + model.status
                    textFormat: Text.PlainText
                    font: Styles.body.font
                    color: Colours.liveDiagnostics.text
                }
                Text {
                    visible: model.resistanceId !== 1024
                    text: qsTrId("gui.live_diagnostics.control_input.title.resistance") + ": "
                          + "%1 \u03A9".arg(Format.fixed(model.resistance, 0))
                    textFormat: Text.PlainText
                    font: Styles.body.font
                    color: Colours.liveDiagnostics.text
                }
            }
        }
    }
}
