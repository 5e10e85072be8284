import QtQuick 2.15
import QtTest 1.15
import Qt.labs.platform 1.1 as Platform
import hvr.Enums 1.0
import "qrc:/gui/dialogs"
import "qrc:/gui/bundle"

// The bundle-creation dialog over a recording bridge and the main window's
// file dialog: the configuration limit, the road to the engine task, and what
// each outcome of the task shows.
Item {
    id: scene
    width: 800
    height: 650

    QtObject {
        id: bridge
        signal success(bool rc)
        property var created: []
        property int errorCode: 0
        property var errorData: undefined
        function createBundleFile(name, configs, firmware) {
            created = created.concat([[name, configs.length, firmware.length]])
        }
        function getErrorCode() { return errorCode }
        function getErrorStr() { return "" }
        function getErrorSpecificData() { return errorData }
        function ackMessage() {}
        function tryGetUILock(desc) { return io.tryGetUILock(desc) }
        function releaseUILock() { io.releaseUILock() }
    }

    // The main window's file dialog, answered through its own interface.
    SharedFileDialog {
        id: fileDialog
        lightbox: box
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
        name: "CreateBundleDialog"
        when: windowShown

        property var dialog: null

        function init() {
            bridge.created = []
            bridge.errorCode = 0
            bridge.errorData = undefined
            dialog = box.showItem("bundle/CreateBundleDialog.qml", { fileDialog: fileDialog })
            verify(dialog)
        }
        function cleanup() {
            box.clear()
            tryCompare(box, "visible", false)
        }

        // The user picks files in the file dialog once it is open.
        function choose(files) {
            tryVerify(function () { return fileDialog.isOpen }, 2000)
            fileDialog.finish(true, files, "")
        }

        function test_theAddLinkStopsAtEightConfigurations() {
            var link = findByName(dialog, "addConfigurationLink")
            var create = findByName(dialog.buttonBarItem, "dialogButton1")
            verify(link.enabled)
            verify(!create.enabled, "nothing to bundle yet")
            for (var i = 1; i <= 8; ++i) {
                mouseClick(link)
                compare(box.depth, 2, "the file dialog is asked for")
                compare(fileDialog.nameFilters, ["*.kci"])
                choose(["file:///data/chair" + i + ".kci"])
            }
            compare(dialog.configModel.rowCount(), 8)
            verify(!link.enabled)
            compare(link.opacity, 0.4)
            verify(create.enabled)
            mouseClick(link)
            compare(box.depth, 1, "a disabled link asks for no file")
            dialog.configModel.remove(7)
            verify(link.enabled)
            // Two files for one slot add nothing.
            mouseClick(link)
            choose(["file:///data/a.kci", "file:///data/b.kci"])
            compare(dialog.configModel.rowCount(), 7)
        }

        function test_firmwareBrowsingIsOfferedOnlyWithTheCustomEntry() {
            var browse = findByName(dialog, "browseFirmwareLink")
            var combo = findByName(dialog, "mrCombo")
            compare(combo.currentIndex, 0)
            compare(combo.displayText, qsTrId("gui.bundle.item.custom"))
            verify(browse.visible)
            mouseClick(browse)
            compare(fileDialog.nameFilters, ["*.kfiz"])
            compare(fileDialog.fileMode, Platform.FileDialog.OpenFiles, "several files at once")
        }

        function createWith(chosen) {
            dialog.configModel.append("file:///data/chair.A.kci")
            mouseClick(findByName(dialog.buttonBarItem, "dialogButton1"))
            compare(fileDialog.nameFilters, ["*.kcb"])
            compare(fileDialog.fileMode, Platform.FileDialog.SaveFile)
            compare(fileDialog.defaultFilename, "chair.A")
            choose([chosen])
        }

        function test_createHandsTheFilesToTheEngineAndWaits() {
            createWith("file:///out/new")
            compare(bridge.created, [["/out/new.kcb", 1, 0]])
            compare(box.depth, 1)
            compare(box.currentItem, dialog, "the dialog waits for the task")
        }

        function test_aFailedCreationSaysWhyAndKeepsTheDialog_data() {
            return [
                { tag: "not unique firmware", code: 54, id: "gui.bundle.create_failed.not_unique_firmware", file: true },
                { tag: "incompatible", code: 16, id: "gui.bundle.create_failed.incompatible_configuration", file: true },
                { tag: "oversized", code: 53, id: "gui.bundle.create_failed.oversized_configuration", file: true },
                { tag: "other", code: 2, id: "gui.bundle.create_failed.unknown", file: false },
            ]
        }
        function test_aFailedCreationSaysWhyAndKeepsTheDialog(data) {
            createWith("file:///out/new.kcb")
            compare(bridge.created[0][0], "/out/new.kcb")
            bridge.errorCode = data.code
            bridge.errorData = "/data/a<b>&.kci"
            bridge.success(false)
            compare(box.depth, 2)
            var message = box.currentItem
            compare(message.title, qsTrId("gui.bundle.create_failed.title"))
            compare(message.type, Enums.DialogType_Warning)
            var expected = data.file ? qsTrId(data.id).arg("a&lt;b&gt;&amp;.kci") : qsTrId(data.id)
            compare(message.message, expected)
            message.acceptWrapper(0)
            compare(box.currentItem, dialog)
            compare(dialog.configModel.rowCount(), 1, "the lists stay as they were")
        }

        function test_aCreatedBundleClosesTheDialogAndSaysSo() {
            createWith("file:///out/new")
            bridge.success(true)
            compare(box.depth, 1)
            compare(box.currentItem.type, Enums.DialogType_OK)
            compare(box.currentItem.message, qsTrId("gui.bundle.create_succeeded").arg("new.kcb"))
        }
    }
}
