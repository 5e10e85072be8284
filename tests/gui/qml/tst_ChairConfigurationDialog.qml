import QtQuick 2.15
import QtTest 1.15
import hvr.Enums 1.0
import "qrc:/gui/dialogs"
import "qrc:/gui/chairconfig"

// The chair-configuration dialog over eight scripted slots: what each
// access level sees, the buttons of each kind of slot, and the first
// selection of the slot in use.
Item {
    id: scene
    width: 800
    height: 650

    QtObject {
        id: bridge
        signal success(bool rc)
        property var calls: []
        function restoreChairConfig(slot) { calls = calls.concat([["restore", slot]]) }
        function storeChairConfig(slot) { calls = calls.concat([["store", slot]]) }
        function deleteChairConfig(slot) { calls = calls.concat([["delete", slot]]) }
        function resetToOEMDefaults() { calls = calls.concat([["defaults"]]) }
        function getErrorCode() { return 0 }
        function getErrorStr() { return "" }
        function getErrorSpecificData() { return undefined }
        function tryGetUILock(desc) { return io.tryGetUILock(desc) }
        function releaseUILock() { io.releaseUILock() }
    }

    ListModel {
        id: slots
        Component.onCompleted: {
            for (var slot = 1; slot <= 8; ++slot)
                append({ chairConfigSlotID: slot, isChairConfigSlotEmpty: slot === 3 || slot === 7,
                         chairConfigSlotName: "Configuration " + slot })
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
        name: "ChairConfigurationDialog"
        when: windowShown

        function init() {
            bridge.calls = []
        }
        function cleanup() {
            box.clear()
            tryCompare(box, "visible", false)
            globalState.accessLevel = 16
        }

        function open(defaultSlot) {
            var dialog = box.showItem("chairconfig/ChairConfigurationDialog.qml", { slotsModel: slots, defaultSlot: defaultSlot })
            verify(dialog)
            waitForRendering(dialog)
            return dialog
        }
        function row(dialog, index) {
            return findByName(dialog, "slotRow" + index)
        }
        function shownButtons(dialog, index) {
            var names = []
            var r = row(dialog, index)
            var buttons = ["loadButton", "storeButton", "removeButton", "restoreDefaultsButton"]
            for (var i = 0; i < buttons.length; ++i) {
                var b = findByName(r, buttons[i])
                if (b && b.visible && b.parent.visible)
                    names.push(buttons[i])
            }
            return names
        }

        function test_aDealerSeesOnlyStoredSlotsAndNeverStoresOrRemoves() {
            globalState.accessLevel = 16
            var dialog = open(2)
            var visibleRows = 0
            for (var i = 0; i < 8; ++i) {
                if (row(dialog, i).visible && row(dialog, i).height > 0)
                    ++visibleRows
            }
            compare(visibleRows, 6)
            var list = findByName(dialog, "slotList")
            for (i = 0; i < 8; ++i) {
                if (!row(dialog, i).visible)
                    continue
                list.currentIndex = i
                var shown = shownButtons(dialog, i)
                verify(shown.indexOf("storeButton") < 0 && shown.indexOf("removeButton") < 0, i + ": " + shown)
            }
        }

        function test_theButtonsOfEachKindOfSlot_data() {
            return [
                { tag: "stored, dealer", level: 16, index: 0, buttons: ["loadButton"] },
                { tag: "stored, OEM", level: 32, index: 0, buttons: ["loadButton", "removeButton"] },
                { tag: "in use, dealer", level: 16, index: 1, buttons: ["restoreDefaultsButton"] },
                { tag: "in use, OEM", level: 32, index: 1, buttons: ["storeButton", "restoreDefaultsButton"] },
                { tag: "empty, OEM", level: 32, index: 2, buttons: ["storeButton"] },
            ]
        }
        function test_theButtonsOfEachKindOfSlot(data) {
            globalState.accessLevel = data.level
            var dialog = open(2)
            findByName(dialog, "slotList").currentIndex = data.index
            compare(shownButtons(dialog, data.index), data.buttons)
            verify(findByName(row(dialog, 1), "defaultRing").visible)
            verify(!findByName(row(dialog, 0), "defaultRing").visible)
        }

        function test_theActionsNameTheirSlot() {
            globalState.accessLevel = 32
            var dialog = open(2)
            var list = findByName(dialog, "slotList")
            list.currentIndex = 4
            mouseClick(findByName(row(dialog, 4), "loadButton"))
            mouseClick(findByName(row(dialog, 4), "removeButton"))
            list.currentIndex = 2
            mouseClick(findByName(row(dialog, 2), "storeButton"))
            list.currentIndex = 1
            mouseClick(findByName(row(dialog, 1), "restoreDefaultsButton"))
            compare(bridge.calls, [["restore", 5], ["delete", 5], ["store", 3], ["defaults"]])
        }

        function test_theSlotInUseIsSelectedOnceWhenTheDialogFirstShows() {
            var dialog = open(4)
            compare(dialog.currentIndex, 3)
            findByName(dialog, "slotList").currentIndex = 0
            // Back on top after another item: the user's choice stays.
            box.showMessage(Enums.DialogType_Info, "over it", "t")
            box.currentItem.acceptWrapper(0)
            compare(box.currentItem, dialog)
            compare(dialog.currentIndex, 0)
        }

        function test_noSlotInUseSelectsNothing() {
            var dialog = open(0)
            compare(dialog.currentIndex, -1)
            for (var i = 0; i < 8; ++i)
                verify(!findByName(row(dialog, i), "defaultRing").visible)
        }
    }
}
