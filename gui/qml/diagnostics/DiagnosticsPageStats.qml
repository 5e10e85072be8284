import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."
import "../controls"

// The statistics panel: the list by group, each group with its reset
// button and the time it was last reset.
Item {
    id: panel
    objectName: "diagnosticsStats"

    property var diagnosticsData: null
    property int documentHandle: 0
    property bool supportsStats: true
    readonly property bool isConnectionDocument: documentHandle > 0 && io.isConnectionDocument(documentHandle)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Text {
            Layout.leftMargin: 25
            Layout.topMargin: 20
            text: qsTrId("gui.screens.chair_log.title.statistics")
            font: Styles.title2.font
            color: Colours.params.text
        }

        Item {
            visible: !panel.supportsStats
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                objectName: "noStatsText"
                anchors.centerIn: parent
                width: parent.width - 50
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: panel.isConnectionDocument ? qsTrId("gui.screens.chair_log.no_stats_connection")
                                                 : qsTrId("gui.screens.chair_log.no_stats_file")
                font: Styles.body.font
                color: Colours.params.text
            }
        }

        ListView {
            id: list
            objectName: "statsList"
            visible: panel.supportsStats
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            model: panel.diagnosticsData ? panel.diagnosticsData.statsRoleFilter : null
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            maximumFlickVelocity: 1500
            ScrollBar.vertical: ScrollBar {}

            section.property: "group"
            section.criteria: ViewSection.FullString
            // A Column, not a layout: its height follows the tracking
            // text's wrapped lines, so the first row is not drawn over them.
            section.delegate: Item {
                objectName: "statsSection"
                width: list.width
                height: sectionColumn.height + 12
                Column {
                    id: sectionColumn
                    x: 25
                    y: 8
                    width: parent.width - 40
                    spacing: 4
                    RowLayout {
                        width: parent.width
                        Text {
                            Layout.fillWidth: true
                            text: String(section).toUpperCase()
                            textFormat: Text.PlainText
                            font: Styles.subhead.font
                            color: Colours.params.text
                        }
                        KivoButton {
                            objectName: "resetStatsButton"
                            visible: panel.isConnectionDocument
                            enabled: globalState.connected
                            text: qsTrId("gui.screens.chair_log.reset_stats")
                            iconSource: "../res/icons/i-reset-stats.png"
                            backgroundColor: "white"
                            implicitHeight: 24
                            onCustomClicked: {
                                var group = String(section)
                                lightbox.action(function () { io.resetStats(group) })
                            }
                        }
                    }
                    Rectangle { width: parent.width; height: 1; color: "#D8D8D8" }
                    Text {
                        objectName: "statsTracking"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        text: qsTrId("gui.screens.chair_log.stats_tracking")
                              .arg(String(section).toLowerCase())
                              .arg(panel.diagnosticsData ? panel.diagnosticsData.statResetTime(String(section)) : "")
                        font: Styles.caption2.font
                        color: Colours.params.text
                    }
                }
            }

            delegate: Item {
                id: statRow
                width: list.width
                height: statColumn.implicitHeight + 1
                readonly property bool expanded: ListView.isCurrentItem
                ColumnLayout {
                    id: statColumn
                    x: 25
                    width: parent.width - 40
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 30
                        Text {
                            Layout.preferredWidth: statColumn.width / 3
                            Layout.fillWidth: true
                            text: model.name !== "" ? model.name : qsTrId("gui.general.unknown")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Styles.caption1.font
                            color: Colours.params.text
                        }
                        Text {
                            objectName: "statValue"
                            horizontalAlignment: Text.AlignRight
                            text: model.value
                            textFormat: Text.PlainText
                            font: Styles.caption1.font
                            color: Colours.params.textValue
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: statRow.expanded ? statHelp.implicitHeight + 6 : 0
                        clip: true
                        Behavior on Layout.preferredHeight { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }
                        Text {
                            id: statHelp
                            width: parent.width
                            text: model.message
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font: Styles.caption2.font
                            color: Colours.params.text
                            visible: statRow.expanded || parent.height > 0
                        }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 25
                    width: parent.width - 40
                    height: 1
                    color: "#D8D8D8"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        list.currentIndex = list.currentIndex === index ? -1 : index
                        list.forceActiveFocus()
                    }
                }
            }
        }
    }
}
