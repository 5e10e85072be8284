import QtQuick 2.15
import QtQuick.Layouts 1.15
import KivoQmlTypes 1.0
import "."
import "../controls"

// The diagnostics page ("chair log") of a document: its events beside its
// statistics. The document window sets documentHandle and supportsStats.
Item {
    id: page
    objectName: "diagnosticsPage"

    property int documentHandle: 0
    property bool supportsStats: documentHandle > 0 && io.systemSupportsStats(documentHandle)
    readonly property alias diagnosticsData: data

    DiagnosticsData {
        id: data
        kivoEngine: kivoEngineInstance
        handle: page.documentHandle
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The document window's header band where it exists, else a plain one.
        Loader {
            id: header
            Layout.fillWidth: true
            Layout.preferredHeight: status === Loader.Ready ? 80 : 0
            visible: status === Loader.Ready
            z: 100
            source: Qt.resolvedUrl("../docwindow/MainAreaHeader.qml")
            onLoaded: item.title = Qt.binding(function () { return qsTrId("gui.menu_name.chair_log") })
        }
        Rectangle {
            visible: header.status !== Loader.Ready
            Layout.fillWidth: true
            Layout.preferredHeight: 80
            color: Colours.mainToolbar.line
            Text {
                objectName: "diagnosticsTitle"
                x: 35
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("gui.menu_name.chair_log")
                textFormat: Text.PlainText
                font: Styles.title1.font
                color: "white"
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.rightMargin: 35
            color: "white"

            RowLayout {
                anchors.fill: parent
                spacing: 0
                DiagnosticsPageEvents {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    diagnosticsData: data
                    documentHandle: page.documentHandle
                }
                Rectangle {
                    Layout.fillHeight: true
                    width: 1
                    color: "#D8D8D8"
                }
                DiagnosticsPageStats {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    diagnosticsData: data
                    documentHandle: page.documentHandle
                    supportsStats: page.supportsStats
                }
            }
        }
    }
}
