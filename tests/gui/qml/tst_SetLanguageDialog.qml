import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/dialogs"
import "qrc:/gui/periphery"

// The language dialog in the dialog host over the bridge on the fake
// engine: what reaches the engine and when the dialog closes.
Item {
    id: scene
    width: 700
    height: 500

    LightBox {
        id: lightbox
        anchors.fill: parent
        signalObject: io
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
        name: "SetLanguageDialog"
        when: windowShown

        function open() {
            var dialog = lightbox.showItem("periphery/SetLanguageDialog.qml")
            verify(dialog !== null)
            probe.takeTaskNames()
            return dialog
        }
        function press(dialog, index) {
            var button = findByName(dialog, "dialogButton" + index)
            verify(button !== null)
            mouseClick(button)
        }
        function cleanup() {
            lightbox.clear()
            tryCompare(lightbox, "visible", false)
        }

        function test_listsTheSystemLanguageThenTheProgramsTranslations() {
            var dialog = open()
            var combo = findByName(dialog, "languageCombo")
            compare(combo.model.length, 3)
            compare(combo.model[0], qsTrId("gui.dialog.set_language.system_default"))
            compare(combo.model[1], "Deutsch")
            compare(combo.currentIndex, 0, "no setting: the system's language")
            compare(combo.height, 36)
            verify(dialog.innerWidth >= 250)
            var metrics = Qt.createQmlObject("import QtQuick 2.15; TextMetrics {}", scene)
            metrics.font = dialog.titleFontInUse
            metrics.text = dialog.title
            compare(dialog.innerWidth, Math.max(250, metrics.width + 30))
        }

        function test_anotherLanguageGoesToTheBridgeAndTheDialogWaitsForItsQuestion() {
            var dialog = open()
            findByName(dialog, "languageCombo").currentIndex = 1
            press(dialog, 0)
            compare(probe.takeTaskNames(), ["setLanguage"])
            compare(probe.lastTaskArguments(), ["de"])
            compare(lightbox.depth, 1, "stays open for the bridge's question")
            // The bridge's restart question comes and goes.
            verify(lightbox.showMessage(0, "restart?", "Restart") !== null)
            tryCompare(lightbox, "depth", 2)
            lightbox.currentItem.acceptWrapper(0)
            tryCompare(lightbox, "visible", false)
        }

        function test_unchangedOrCancelCloseWithoutACall_data() {
            return [
                { tag: "ok unchanged", choose: -1, button: 0 },
                { tag: "cancel", choose: 2, button: 1 },
            ]
        }
        function test_unchangedOrCancelCloseWithoutACall(data) {
            var dialog = open()
            if (data.choose >= 0)
                findByName(dialog, "languageCombo").currentIndex = data.choose
            press(dialog, data.button)
            tryCompare(lightbox, "visible", false)
            compare(probe.takeTaskNames(), [])
        }
    }
}
