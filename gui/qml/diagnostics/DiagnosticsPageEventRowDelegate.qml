import QtQuick 2.15
import QtQuick.Layouts 1.15
import hvr.Enums 1.0
import "."
import "../controls"

// One event of the diagnostics page: name and fault code, module, time,
// data and, while it is the current row, its help text. Every text comes
// from the chair or the metadata and is shown as plain text.
Item {
    id: row

    property var event: null
    property bool expanded: false
    readonly property int accessLevel: globalState.accessLevel
    readonly property bool fromOem: accessLevel >= Enums.AccessLevel_OEM

    function faultCode() {
        if (!event || !(event.isError || fromOem))
            return ""
        return fromOem ? "FC " + event.code + ":" + event.subcode : "FC " + event.code
    }

    implicitHeight: column.implicitHeight + 1

    ColumnLayout {
        id: column
        x: 25
        width: row.width - 40
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 35
            Text {
                objectName: "eventName"
                Layout.fillWidth: true
                text: row.event && row.event.name !== "" ? qsTrId(row.event.name) : qsTrId("gui.general.unknown")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Styles.bodybold.font
                color: Colours.params.text
            }
            Text {
                objectName: "eventCode"
                text: row.faultCode()
                textFormat: Text.PlainText
                font: Styles.caption1.font
                color: Colours.params.text
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: row.event ? row.event.module : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Styles.caption1.font
                color: Colours.params.text
            }
            Text {
                visible: row.event !== null && row.event.isFirstPower
                text: qsTrId("gui.event.first_power")
                opacity: 0.5
                font: Styles.caption1.font
                color: Colours.params.text
            }
        }
        Text {
            visible: text !== ""
            text: row.event ? row.event.timestamp : ""
            textFormat: Text.PlainText
            font: Styles.caption2.font
            color: Colours.params.text
        }
        Text {
            visible: row.event !== null && row.accessLevel >= Enums.AccessLevel_HVREngineering
                     && String(row.event.event_data).length > 2
            text: row.event ? "(HVR) event data: " + row.event.event_data : ""
            textFormat: Text.PlainText
            font: Styles.caption2.font
            color: Colours.params.text
        }
        Text {
            Layout.fillWidth: true
            visible: text !== ""
            text: row.event ? row.event.event_format_data : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Styles.caption2.font
            color: Colours.params.text
        }
        Item {
            id: help
            Layout.fillWidth: true
            Layout.preferredHeight: row.expanded ? helpText.implicitHeight + 8 : 0
            clip: true
            Behavior on Layout.preferredHeight { NumberAnimation { duration: 100; easing.type: Easing.InOutQuad } }
            Text {
                id: helpText
                objectName: "eventHelp"
                width: parent.width
                y: 4
                text: row.event ? row.event.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Styles.caption1.font
                color: Colours.params.text
                visible: row.expanded || help.height > 0
            }
        }
        Item { Layout.preferredHeight: 6 }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 25
        width: row.width - 40
        height: 1
        color: "#D8D8D8"
    }
}
