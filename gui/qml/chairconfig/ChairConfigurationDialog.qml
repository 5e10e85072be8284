import QtQuick 2.15
import QtQuick.Controls 2.15
import KivoQmlTypes 1.0
import hvr.Enums 1.0
import "."
import "../controls"
import "../dialogs"

// The connected chair's eight configuration slots: load a stored one, store
// the one in use, remove one, or go back to the OEM defaults.
KivoDialog {
    id: dialog
    objectName: "chairConfigurationDialog"
    // The GUI bridge the light box serves ("io" in the program).
    readonly property var bridge: lightbox.signalObject

    property int sysHandle: 0
    // The slots and the slot in use; the data type's unless a caller gives others.
    property var slotsModel: configData.slotsModel
    property int defaultSlot: configData.defaultSlot
    readonly property bool oemOrAbove: !!globalState && globalState.accessLevel >= Enums.AccessLevel_OEM
    readonly property alias currentIndex: slotList.currentIndex
    property bool _selectedDefault: false

    title: qsTrId("gui.dialog.chair_config.title")
    innerWidth: 500
    innerHeight: 400
    buttons: [qsTrId("gui.button.close")]
    defaultButton: 0

    ChairConfigData {
        id: configData
        // Views shown without an engine (tests) follow no document.
        Component.onCompleted: if (typeof kivoEngineInstance !== "undefined") kivoEngine = kivoEngineInstance
        handle: dialog.sysHandle
    }

    // Only the first time on top: reopening keeps the user's choice.
    function onTop() {
        if (_selectedDefault || defaultSlot <= 0)
            return
        _selectedDefault = true
        slotList.currentIndex = defaultSlot - 1
    }

    ListView {
        id: slotList
        objectName: "slotList"
        width: parent.width
        height: dialog.innerHeight
        interactive: false
        clip: true
        currentIndex: -1
        model: dialog.slotsModel
        // A new model would make its first row current.
        onModelChanged: currentIndex = -1
        delegate: Rectangle {
            id: slotRow
            objectName: "slotRow" + index
            readonly property bool isEmpty: isChairConfigSlotEmpty
            readonly property bool isDefault: chairConfigSlotID === dialog.defaultSlot
            readonly property bool selected: ListView.isCurrentItem
            readonly property bool shown: !isEmpty || dialog.oemOrAbove
            width: slotList.width
            height: shown ? 50 : 0
            visible: shown
            color: selected || rowMouse.containsMouse ? "#EBEBEB" : "white"
            Behavior on color { ColorAnimation { duration: 100 } }

            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: slotList.currentIndex = index
            }
            Rectangle {
                objectName: "defaultRing"
                visible: slotRow.isDefault
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                radius: 19
                color: "transparent"
                border.color: "#31556C"
                border.width: 2
            }
            Rectangle {
                id: circle
                // Centred in the ring.
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: slotRow.isEmpty ? "white" : "#31556C"
                border.color: "#31556C"
                border.width: slotRow.isEmpty ? 1 : 0
                Text {
                    anchors.centerIn: parent
                    text: chairConfigSlotID
                    font: Styles.bodybold.font
                    color: slotRow.isEmpty ? "#31556C" : "white"
                }
            }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 70
                anchors.right: buttonRow.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: slotRow.isEmpty ? qsTrId("gui.label.slot_empty") : chairConfigSlotName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Styles.headline.font
                    color: "#31556C"
                }
                Text {
                    visible: slotRow.isDefault
                    text: qsTrId("gui.label.default_configuration")
                    font.pixelSize: 10
                    color: "#31556C"
                }
            }
            Row {
                id: buttonRow
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                visible: slotRow.selected
                KivoButton {
                    objectName: "loadButton"
                    visible: !slotRow.isDefault && !slotRow.isEmpty
                    text: qsTrId("gui.button.load_slot")
                    implicitHeight: 32
                    onClicked: bridge.restoreChairConfig(chairConfigSlotID)
                }
                KivoButton {
                    objectName: "storeButton"
                    visible: (slotRow.isDefault || slotRow.isEmpty) && dialog.oemOrAbove
                    text: qsTrId("gui.button.store_slot")
                    implicitHeight: 32
                    onClicked: bridge.storeChairConfig(chairConfigSlotID)
                }
                KivoButton {
                    objectName: "removeButton"
                    visible: !slotRow.isEmpty && !slotRow.isDefault && dialog.oemOrAbove
                    text: qsTrId("gui.button.remove_slot")
                    implicitHeight: 32
                    onClicked: bridge.deleteChairConfig(chairConfigSlotID)
                }
                KivoButton {
                    objectName: "restoreDefaultsButton"
                    visible: slotRow.isDefault
                    iconSource: "../res/icons/i-configs-restore.png"
                    implicitHeight: 32
                    onClicked: bridge.resetToOEMDefaults()
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#CCC"
            }
        }
    }
}
