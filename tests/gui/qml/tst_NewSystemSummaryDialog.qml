import QtQuick 2.15
import QtTest 1.15
import hvr.EngineError 1.0
import hvr.Enums 1.0
import "qrc:/gui/dialogs"
import "qrc:/gui/summary"

// The system summary dialog over scripted rows and a recording bridge:
// which upgrade each button asks for, what the outcome shows, and the
// close button's follow-up.
Item {
    id: scene
    width: 800
    height: 650

    QtObject {
        id: bridge
        signal success(bool rc)
        property var calls: []
        property int errorCode: 0
        property bool missing: false
        property bool more: true
        function upgrade(serial) { calls = calls.concat([["upgrade", serial]]) }
        function upgradeAll() { calls = calls.concat([["upgradeAll"]]) }
        function close(handle) { calls = calls.concat([["close", handle]]) }
        function read(handle) { calls = calls.concat([["read", handle]]) }
        function remoteHandle() { return 1 }
        function missingFirmware() { return missing }
        function moreUpgradesAvailable() { return more }
        function getErrorCode() { return errorCode }
        function getErrorStr() { return "" }
        function getErrorSpecificData() { return undefined }
        function ackMessage() {}
        function tryGetUILock(desc) { return io.tryGetUILock(desc) }
        function releaseUILock() { io.releaseUILock() }
    }

    // The list model's roles by number, as the dialog reads them. A
    // ListModel turns lists into models of their own: the rows carry none
    // (the window test shows the real model's lists).
    ListModel {
        id: rows
        property bool onlyUpdateKSK: false
        function getKskSerialNumberToUpgrade() { return onlyUpdateKSK ? "KEY-1" : "" }
        function index(row, column) { return row }
        function data(row, role) {
            var r = get(row)
            return role === 259 ? r.serialNumberRole : role === 263 ? r.hasUpgradeAvailableRole : undefined
        }
        Component.onCompleted: {
            append({ familyNameRole: "Drive", hwVariantNameRole: "Power module A", serialNumberRole: "PWR-1",
                     hardwareRole: "Hardware: 1.0", hasUpgradeAvailableRole: true,
                     missingFirmwareRole: false, visibleRole: true,
                     angleSensorLocationRole: "", sectionTitleRole: "Chair", nodeIdRole: 1 })
            append({ familyNameRole: "Joystick", hwVariantNameRole: "Remote A", serialNumberRole: "REM-1",
                     hardwareRole: "Hardware: 2.1", hasUpgradeAvailableRole: false,
                     missingFirmwareRole: false, visibleRole: true,
                     angleSensorLocationRole: "", sectionTitleRole: "Chair", nodeIdRole: 2 })
        }
    }

    LightBox {
        id: box
        anchors.fill: parent
        signalObject: bridge
    }

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "NewSystemSummaryDialog"
        when: windowShown

        function init() {
            bridge.calls = []
            bridge.errorCode = 0
            bridge.missing = false
            bridge.more = true
            rows.onlyUpdateKSK = false
        }
        function cleanup() {
            box.clear()
            tryCompare(box, "visible", false)
        }

        function open(allowFUG) {
            var dialog = box.showItem("summary/NewSystemSummaryDialog.qml", { listModel: rows, allowFUG: allowFUG })
            verify(dialog)
            return dialog
        }
        function button(dialog, index) {
            return findByName(dialog.buttonBarItem, "dialogButton" + index)
        }

        function test_updateAllUpgradesOnlyTheAccessKeyWhenItMustGoFirst() {
            rows.onlyUpdateKSK = true
            var dialog = open(true)
            mouseClick(button(dialog, 1))
            compare(bridge.calls, [["upgrade", "KEY-1"]])
            compare(box.currentItem, dialog, "the dialog stays for the outcome")
            rows.onlyUpdateKSK = false
            mouseClick(button(dialog, 1))
            compare(bridge.calls[1], ["upgradeAll"])
        }

        function test_updateNeedsASelectedRowWithAnUpgrade() {
            var dialog = open(true)
            var update = button(dialog, 2)
            verify(update.visible)
            verify(!update.enabled)
            var list = findByName(dialog, "summaryList")
            list.currentIndex = 1
            verify(!update.enabled, "no upgrade for that module")
            list.currentIndex = 0
            verify(update.enabled)
            mouseClick(update)
            compare(bridge.calls, [["upgrade", "PWR-1"]])
        }

        function test_theOutcomeOfAnUpgradeIsShown_data() {
            return [
                { tag: "done", rc: true, code: 0, type: Enums.DialogType_OK, id: "gui.status.firmware_update_complete" },
                { tag: "failed", rc: false, code: 7, type: Enums.DialogType_Warning,
                  id: "gui.status.firmware_update_failed_dont_operate" },
                { tag: "cancelled", rc: false, code: EngineError.OperationCancelled, type: -1, id: "" },
            ]
        }
        function test_theOutcomeOfAnUpgradeIsShown(data) {
            var dialog = open(true)
            mouseClick(button(dialog, 1))
            bridge.errorCode = data.code
            bridge.success(data.rc)
            if (data.type < 0) {
                compare(box.currentItem, dialog)
                verify(!dialog.upgradePerformed)
                return
            }
            compare(box.depth, 2)
            compare(box.currentItem.type, data.type)
            compare(box.currentItem.message, qsTrId(data.id))
            compare(dialog.errorOccuredDuringUpgrade, !data.rc)
            box.currentItem.acceptWrapper(0)
            compare(box.currentItem, dialog)
            compare(button(dialog, 0).text, data.rc ? qsTrId("gui.button.close") : qsTrId("gui.button.disconnect"))
            // Closing after a failed upgrade lets the chair go; after a good
            // one (the test's chair is not connected) nothing follows.
            mouseClick(button(dialog, 0))
            compare(bridge.calls[bridge.calls.length - 1], data.rc ? ["upgradeAll"] : ["close", 1])
        }

        function test_aFileOffersNoUpgradesAndJustCloses() {
            var dialog = open(false)
            verify(!button(dialog, 1).visible)
            verify(!button(dialog, 2).visible)
            mouseClick(button(dialog, 0))
            compare(box.depth, 0)
            compare(bridge.calls, [])
        }

        function test_hiddenRowsTakeNoRoom() {
            var dialog = open(true)
            rows.setProperty(1, "visibleRole", false)
            var hidden = findByName(dialog, "summaryRow1")
            compare(hidden.height, 0)
            verify(!hidden.visible)
            rows.setProperty(1, "visibleRole", true)
        }
    }
}
