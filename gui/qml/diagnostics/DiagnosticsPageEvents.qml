import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."
import "../controls"

// The events panel: the title with the clear button, the counts, the
// filter box, the no-active-errors banner and the list by date.
Item {
    id: panel
    objectName: "diagnosticsEvents"

    property var diagnosticsData: null
    property int documentHandle: 0
    readonly property var events: diagnosticsData ? diagnosticsData.eventsRoleFilter : null
    readonly property bool isConnectionDocument: documentHandle > 0 && io.isConnectionDocument(documentHandle)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 25
            Layout.rightMargin: 15
            Layout.topMargin: 20
            Text {
                text: qsTrId("gui.screens.chair_log.title.events")
                font: Styles.title2.font
                color: Colours.params.text
                Layout.fillWidth: true
            }
            KivoButton {
                objectName: "clearEventsButton"
                visible: panel.isConnectionDocument
                enabled: globalState.connected
                text: qsTrId("gui.screens.chair_log.reset_events")
                iconSource: "../res/icons/i-reset-stats.png"
                backgroundColor: "white"
                implicitHeight: 24
                onCustomClicked: lightbox.action(function () { io.clearLog() })
            }
        }

        Row {
            Layout.leftMargin: 25
            Layout.topMargin: 4
            spacing: 12
            Text {
                objectName: "totalEvents"
                text: qsTrId("gui.screens.chair_log.total_number_of_events", panel.events ? panel.events.totalItemCount : 0)
                font: Styles.caption1.font
                color: Colours.params.text
            }
            Text {
                objectName: "filteredEvents"
                visible: panel.events !== null && panel.events.filteredItemCount !== panel.events.totalItemCount
                text: qsTrId("gui.screens.chair_log.events_filtered_count").arg(panel.events ? panel.events.filteredItemCount : 0)
                font: Styles.caption1.font
                color: Colours.params.text
            }
        }

        TextFilterBox {
            id: filterBox
            objectName: "eventsFilter"
            Layout.fillWidth: true
            Layout.topMargin: 8
            placeholderText: qsTrId("gui.input.placeholder.events_filter")
            bottomSepVisible: true
            onTextChanged: if (panel.events) panel.events.filterString = text
        }

        Item {
            objectName: "noActiveErrorsBanner"
            visible: panel.diagnosticsData !== null && panel.diagnosticsData.numberOfActiveEvents === 0
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 68 : 0
            Rectangle {
                id: ring
                x: 25
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                radius: 24
                color: "transparent"
                border.color: "#5db734"
                border.width: 5
                Image {
                    anchors.centerIn: parent
                    source: "../res/icons/i-info-no-active-events.png"
                }
            }
            Text {
                anchors.left: ring.right
                anchors.leftMargin: 15
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("gui.screens.chair_log.no_active_errors")
                font: Styles.body.font
                color: Colours.params.text
                wrapMode: Text.WordWrap
            }
        }

        ListView {
            id: list
            objectName: "eventsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: panel.events
            currentIndex: -1
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            maximumFlickVelocity: 1500
            ScrollBar.vertical: ScrollBar {}

            section.property: "grouping"
            section.criteria: ViewSection.FullString
            section.delegate: Item {
                width: list.width
                height: 40
                readonly property bool lostTime: String(section).charAt(0) === "@"
                Text {
                    visible: !parent.lostTime
                    x: 25
                    anchors.bottom: sectionLine.top
                    anchors.bottomMargin: 4
                    text: String(section).toUpperCase()
                    textFormat: Text.PlainText
                    font: Styles.subhead.font
                    color: Colours.params.text
                }
                Rectangle {
                    id: sectionLine
                    visible: !parent.lostTime
                    x: 25
                    width: parent.width - 40
                    anchors.bottom: parent.bottom
                    height: 1
                    color: "#D8D8D8"
                }
                Row {
                    visible: parent.lostTime
                    anchors.right: parent.right
                    anchors.rightMargin: 15
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        text: String(section).substring(1)
                        textFormat: Text.PlainText
                        font: Styles.caption2.font
                        color: Colours.params.text
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    LostTimeDots { anchors.verticalCenter: parent.verticalCenter }
                }
            }

            delegate: Loader {
                id: row
                width: list.width
                readonly property bool isLostTime: model.code === 2 && model.subcode === 43
                readonly property bool isCurrent: ListView.isCurrentItem
                sourceComponent: isLostTime ? lostTimeRow : eventRow
                property var rowModel: model
                property int rowIndex: index

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        list.currentIndex = list.currentIndex === row.rowIndex ? -1 : row.rowIndex
                        list.forceActiveFocus()
                    }
                }
            }

            Component {
                id: eventRow
                DiagnosticsPageEventRowDelegate {
                    event: parent.rowModel
                    expanded: parent.isCurrent
                }
            }
            Component {
                id: lostTimeRow
                Item {
                    height: 30
                    Row {
                        x: 25
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        LostTimeDots { anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: qsTrId("gui.screens.chair_log.lost_time")
                            font: Styles.caption1.font
                            color: Colours.params.text
                        }
                    }
                }
            }
        }
    }

    Column {
        objectName: "noMatchingEvents"
        anchors.centerIn: parent
        spacing: 12
        visible: panel.events !== null && panel.events.totalItemCount > 0 && panel.events.filteredItemCount === 0
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("gui.screens.no_matching_event")
            font: Styles.body.font
            color: Colours.params.text
        }
        KivoButton {
            objectName: "clearFilterButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: filterBox.text !== ""
            text: qsTrId("gui.search.clear_filter")
            onCustomClicked: filterBox.text = ""
        }
    }

    component LostTimeDots: Column {
        spacing: 2
        Repeater {
            model: 3
            Rectangle { width: 4; height: 4; radius: 2; color: Colours.params.text }
        }
    }
}
