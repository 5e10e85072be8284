import QtQuick 2.15
import QtQuick.Controls 2.15
import KivoQmlTypes 1.0
import hvr.CommonDefs 1.0
import hvr.EngineError 1.0
import hvr.Enums 1.0
import "."
import "../controls"
import "../dialogs"

// The modules of one document; for the connected chair also where firmware
// upgrades start (one module, or all; the access key first when it needs
// firmware).
KivoDialog {
    id: dialog
    objectName: "systemSummaryDialog"
    // The GUI bridge the light box serves ("io" in the program).
    readonly property var bridge: lightbox.signalObject

    property int sysHandle: 0
    property bool allowFUG: false
    property bool upgradePerformed: false
    property bool errorOccuredDuringUpgrade: false
    property bool selectedPerformUpgrade: false
    property bool moreUpgrades: false
    // The rows; the model's own unless a caller gives another.
    property var listModel: summaryModel.systemSummaryListModel
    readonly property alias currentIndex: summaryList.currentIndex
    readonly property bool upgradesOffered: allowFUG && !!globalState
                                            && globalState.state !== CommonDefs.ConnectionState_NotConnected
    property string closeText: qsTrId("gui.button.close")

    title: qsTrId("gui.title.system_summary")
    innerWidth: 500
    innerHeight: 400
    defaultButton: 2
    buttons: [closeText, qsTrId("gui.button.update_all"), qsTrId("gui.button.update")]

    SystemSummaryModel {
        id: summaryModel
        // Views shown without an engine (tests) follow no document.
        Component.onCompleted: if (typeof kivoEngineInstance !== "undefined") kivoEngine = kivoEngineInstance
        handle: dialog.sysHandle
    }

    function rowValue(row, role) {
        if (!listModel || row < 0)
            return undefined
        return listModel.data(listModel.index(row, 0), role)
    }
    readonly property bool selectedHasUpgrade: currentIndex >= 0 && !!rowValue(currentIndex, 263)

    function onTop() {
        summaryList.currentIndex = -1
        if (!allowFUG)
            return
        moreUpgrades = bridge.moreUpgradesAvailable()
        closeText = bridge.missingFirmware() || errorOccuredDuringUpgrade ? qsTrId("gui.button.disconnect")
                                                                       : qsTrId("gui.button.close")
    }

    onAccept: {
        if (!allowFUG)
            return
        if (index === 0) {
            var remote = bridge.remoteHandle()
            if (remote <= 0)
                return
            if (bridge.missingFirmware())
                bridge.close(remote)
            else if (upgradePerformed && !errorOccuredDuringUpgrade && globalState.connected)
                bridge.read(remote)
            else if (upgradePerformed && errorOccuredDuringUpgrade)
                bridge.close(remote)
            return
        }
        selectedPerformUpgrade = true
        acceptEventAccepted = false
        if (index === 1) {
            upgradePerformed = false
            errorOccuredDuringUpgrade = false
            if (listModel.onlyUpdateKSK)
                bridge.upgrade(listModel.getKskSerialNumberToUpgrade())
            else
                bridge.upgradeAll()
        } else if (index === 2 && currentIndex >= 0) {
            upgradePerformed = false
            errorOccuredDuringUpgrade = false
            bridge.upgrade(rowValue(currentIndex, 259))
        }
    }

    function success(rc) {
        var cancelled = !rc && bridge.getErrorCode() === EngineError.OperationCancelled
        if (!selectedPerformUpgrade || cancelled)
            return
        upgradePerformed = true
        if (rc) {
            lightbox.showMessage(Enums.DialogType_OK, qsTrId("gui.status.firmware_update_complete"),
                                 qsTrId("gui.title.success"))
        } else {
            errorOccuredDuringUpgrade = true
            lightbox.showMessage(Enums.DialogType_Warning, qsTrId("gui.status.firmware_update_failed_dont_operate"),
                                 qsTrId("gui.title.error"))
        }
    }

    buttonBar: Component {
        Rectangle {
            objectName: "dialogButtonBar"
            implicitWidth: buttonRow.implicitWidth + 20
            height: 45
            color: Colours.dialog.buttonBg
            Row {
                id: buttonRow
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                KivoButton {
                    objectName: "dialogButton2"
                    visible: dialog.upgradesOffered
                    enabled: dialog.selectedHasUpgrade
                    text: dialog.buttons[2]
                    font: Styles.headline.font
                    width: Math.max(50, implicitWidth)
                    implicitHeight: 35
                    onClicked: dialog.acceptWrapper(2)
                }
                KivoButton {
                    objectName: "dialogButton1"
                    visible: dialog.upgradesOffered
                    enabled: dialog.moreUpgrades
                    text: dialog.buttons[1]
                    font: Styles.body.font
                    width: Math.max(50, implicitWidth)
                    implicitHeight: 35
                    onClicked: dialog.acceptWrapper(1)
                }
                KivoButton {
                    objectName: "dialogButton0"
                    text: dialog.buttons[0]
                    font: Styles.body.font
                    width: Math.max(50, implicitWidth)
                    implicitHeight: 35
                    onClicked: dialog.acceptWrapper(0)
                }
            }
        }
    }

    ListView {
        id: summaryList
        objectName: "summaryList"
        width: parent.width
        height: dialog.innerHeight
        clip: true
        currentIndex: -1
        model: dialog.listModel
        // A new model would make its first row current.
        onModelChanged: currentIndex = -1
        ScrollBar.vertical: ScrollBar {}
        section.property: "sectionTitleRole"
        section.delegate: Item {
            // While the access key shows alone, so does its section.
            readonly property bool shown: !(dialog.listModel && dialog.listModel.onlyUpdateKSK)
                                          || section === qsTrId("gui.systemSummary.tools")
            width: summaryList.width
            height: shown ? 38 : 0
            // The view shows its section items itself: a hidden one is cut to nothing.
            clip: true
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 36
                color: Colours.systemSummaryDialog.headerBkg
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: section
                    textFormat: Text.PlainText
                    font: Styles.bodybold.font
                    color: Colours.systemSummaryDialog.headerText
                }
            }
        }
        delegate: Rectangle {
            id: row
            objectName: "summaryRow" + index
            width: summaryList.width
            visible: visibleRole
            height: visibleRole ? Math.max(leftColumn.implicitHeight, rightColumn.implicitHeight) + 16 : 0
            color: ListView.isCurrentItem ? Colours.systemSummaryDialog.rowSelected
                                          : Colours.systemSummaryDialog.rowNormal
            readonly property bool showUpgrades: dialog.allowFUG && hasUpgradeAvailableRole
            // The row's roles, for the Repeaters below (whose own "model" hides the row's).
            readonly property var roles: model
            MouseArea {
                anchors.fill: parent
                onClicked: summaryList.currentIndex = index
            }
            Image {
                id: stateIcon
                objectName: "summaryRowIcon"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: missingFirmwareRole || row.showUpgrades
                source: missingFirmwareRole ? "../res/icons/i-param-error.png" : "../res/icons/i-firmware-update.png"
            }
            Column {
                id: leftColumn
                anchors.left: parent.left
                anchors.leftMargin: 36
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width / 2 - 36
                TextEdit {
                    visible: familyNameRole !== ""
                    width: parent.width
                    text: familyNameRole
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Styles.body.font
                    color: Colours.systemSummaryDialog.text
                }
                TextEdit {
                    visible: hwVariantNameRole !== ""
                    width: parent.width
                    text: hwVariantNameRole
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Styles.bodybold.font
                    color: Colours.systemSummaryDialog.hwVariantText
                }
            }
            Column {
                id: rightColumn
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width / 2 - 16
                Repeater {
                    model: row.showUpgrades ? row.roles.firmwareVersionsWithUpgradesRole : row.roles.firmwareVersionsRole
                    TextEdit {
                        width: rightColumn.width
                        horizontalAlignment: TextEdit.AlignRight
                        wrapMode: TextEdit.Wrap
                        text: modelData
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        font: index === 0 ? Styles.bodybold.font : Styles.caption1.font
                        color: Colours.systemSummaryDialog.text
                    }
                }
                Repeater {
                    model: hardwareRole !== "" ? [hardwareRole] : []
                    TextEdit {
                        width: rightColumn.width
                        horizontalAlignment: TextEdit.AlignRight
                        wrapMode: TextEdit.Wrap
                        text: modelData
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        font: Styles.caption1.font
                        color: Colours.systemSummaryDialog.text
                    }
                }
                Repeater {
                    model: row.roles.functionKeyDetailsRole
                    TextEdit {
                        width: rightColumn.width
                        horizontalAlignment: TextEdit.AlignRight
                        wrapMode: TextEdit.Wrap
                        text: modelData
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        font: Styles.caption1.font
                        color: Colours.systemSummaryDialog.text
                    }
                }
                Repeater {
                    model: (serialNumberRole !== "" ? [qsTrId("gui.label.serialNumber") + ": " + serialNumberRole] : [])
                           .concat(angleSensorLocationRole !== "" ? [angleSensorLocationRole] : [])
                    TextEdit {
                        width: rightColumn.width
                        horizontalAlignment: TextEdit.AlignRight
                        wrapMode: TextEdit.Wrap
                        text: modelData
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        font: Styles.caption1.font
                        color: Colours.systemSummaryDialog.text
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Colours.systemSummaryDialog.rowSeperator
            }
        }
    }
}
