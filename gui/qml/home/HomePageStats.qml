import QtQuick 2.15
import QtQuick.Layouts 1.15
import "."
import "../controls"

// Driving and battery figures with the dates the chair counts them from:
// a grid for a chair, one column for a file.
Item {
    id: stats
    objectName: "homeStats"

    property bool isFile: false
    // Two figures beside their icon in the width given (at most 160 each;
    // the icon and the spaces take 16 + 2 x 20 + its width).
    readonly property int iconWidth: 48
    readonly property int figureWidth: width > 0 ? Math.max(100, Math.min(160, Math.floor(
        (width - iconWidth - (isFile ? 32 : 40)) / 2))) : (isFile ? 140 : 160)

    function sinceText(proxy) {
        var value = proxy && proxy.displayValue !== "" ? proxy.displayValue : qsTrId("gui.general.unknown")
        return qsTrId("gui.screens.homestats.stats_since").arg(value)
    }

    implicitWidth: isFile ? fileLayout.implicitWidth : chairLayout.implicitWidth
    implicitHeight: isFile ? fileLayout.implicitHeight : chairLayout.implicitHeight

    component Figure: Column {
        property string value: ""
        property string label: ""
        width: stats.figureWidth
        Text {
            text: parent.value
            font: Styles.homepageNumber.font
            color: Colours.mainToolbar.text
        }
        Text {
            width: parent.width
            text: parent.label
            wrapMode: Text.WordWrap
            font: Styles.caption2.font
            color: Colours.dialog.greyText
        }
    }
    component Since: Text {
        width: 2 * stats.figureWidth + 20
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        font: Styles.caption2.font
        color: Colours.params.placeholderText
    }

    Column {
        id: chairLayout
        visible: !stats.isFile
        spacing: 50
        GridLayout {
            columns: 3
            columnSpacing: 20
            rowSpacing: 5
            Image {
                Layout.rowSpan: 3
                Layout.alignment: Qt.AlignTop
                source: "../res/icons/i-info-driving.png"
            }
            Since {
                objectName: "drivingSinceText"
                Layout.columnSpan: 2
                text: stats.sinceText(homescreendata.drivingSince)
            }
            Figure { objectName: "driveTime"; value: homescreendata.driveTime; label: homescreendata.driveTimeLabel }
            Figure {
                objectName: "averageDriveTime"
                value: homescreendata.averageDriveTime
                label: qsTrId("gui.units.hours_driving_per_day")
            }
        }
        GridLayout {
            columns: 3
            columnSpacing: 20
            rowSpacing: 5
            Image {
                Layout.rowSpan: 3
                Layout.alignment: Qt.AlignTop
                source: "../res/icons/i-info-battery.png"
            }
            Since {
                objectName: "batterySinceText"
                Layout.columnSpan: 2
                text: stats.sinceText(homescreendata.batterySince)
            }
            Figure {
                objectName: "chargeCycles"
                value: homescreendata.numberOfChargeCycles
                label: qsTrId("gui.units.total_battery_cycles")
            }
            Figure {
                objectName: "chargingHoursPerDay"
                value: homescreendata.batteryChargingHoursPerDay
                label: qsTrId("gui.units.hours_charging_per_day")
            }
        }
    }

    Column {
        id: fileLayout
        visible: stats.isFile
        spacing: 10
        Since { text: stats.sinceText(homescreendata.drivingSince) }
        Row {
            spacing: 16
            Image { source: "../res/icons/i-info-driving.png" }
            Figure { value: homescreendata.driveTime; label: homescreendata.driveTimeLabel }
            Figure { value: homescreendata.averageDriveTime; label: qsTrId("gui.units.hours_driving_per_day") }
        }
        Since { text: stats.sinceText(homescreendata.batterySince) }
        Row {
            spacing: 16
            Image { source: "../res/icons/i-info-battery.png" }
            Figure { value: homescreendata.numberOfChargeCycles; label: qsTrId("gui.units.total_battery_cycles") }
            Figure {
                value: homescreendata.batteryChargingHoursPerDay
                label: qsTrId("gui.units.hours_charging_per_day")
            }
        }
    }
}
