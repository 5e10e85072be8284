import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"
import "DeviceTexts.js" as DeviceTexts

// One access key of the device list: its name, serial and last connection,
// and its access tag. A double click or Return asks to connect; the right
// button opens the menu (rename, forget, re-pair). Names and serials come
// from outside and show as plain text.
Rectangle {
    id: row
    objectName: "deviceDelegate_" + index

    // The model's roles of this row.
    readonly property string deviceName: model.name
    readonly property string deviceSerial: model.serial
    readonly property string deviceAddress: model.macAddress
    readonly property int deviceAuth: model.auth
    readonly property var deviceLastConnected: model.lastConnected
    readonly property bool isCurrent: ListView.isCurrentItem
    property bool menuAllowed: true

    signal connectRequested(string macAddress)
    signal renameRequested(string macAddress, string oldFriendlyName)
    signal forgetRequested(string macAddress)
    signal repairRequested(string macAddress)

    function secondLine() {
        if (deviceSerial === "")
            return qsTrId("gui.general.unknown")
        var when = Qt.formatDateTime(deviceLastConnected, Qt.locale().dateTimeFormat(Locale.ShortFormat))
        return DeviceTexts.fill2(qsTrId("gui.info.serial_last_connected"), deviceSerial, when)
    }

    width: ListView.view ? ListView.view.width : 400
    height: 49
    color: mouse.containsMouse || isCurrent ? "#EBEBEB" : "transparent"

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (row.ListView.view)
                row.ListView.view.currentIndex = index
            row.forceActiveFocus()
            if (mouse.button === Qt.RightButton && row.menuAllowed)
                contextMenu.popup()
        }
        onDoubleClicked: row.connectRequested(row.deviceAddress)
    }

    Keys.onReturnPressed: row.connectRequested(row.deviceAddress)
    Keys.onEnterPressed: row.connectRequested(row.deviceAddress)

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: tag.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "deviceName"
            width: parent.width
            text: row.deviceName
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: Styles.body.font
            color: Colours.mainToolbar.text
        }
        Text {
            objectName: "deviceSerial"
            width: parent.width
            text: row.secondLine()
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Styles.caption2.font
            color: Colours.dialog.greyText
        }
    }

    Image {
        id: tag
        objectName: "deviceTag"
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        source: DeviceTexts.accessTagSource(row.deviceAuth)
    }

    KivoMenu {
        id: contextMenu
        objectName: "deviceMenu"
        MenuItem {
            objectName: "deviceMenuConnect"
            text: qsTrId("gui.device.connect")
            onTriggered: row.connectRequested(row.deviceAddress)
        }
        MenuItem {
            objectName: "deviceMenuRename"
            text: qsTrId("gui.menu.set_fname")
            onTriggered: row.renameRequested(row.deviceAddress, row.deviceName)
        }
        MenuItem {
            objectName: "deviceMenuForget"
            text: qsTrId("gui.recentdevice.forget")
            onTriggered: row.forgetRequested(row.deviceAddress)
        }
        MenuItem {
            objectName: "deviceMenuRepair"
            text: qsTrId("gui.recentdevice.repair")
            onTriggered: row.repairRequested(row.deviceAddress)
        }
    }
}
