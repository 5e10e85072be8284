import QtQuick 2.15
import QtTest 1.15
import hvr.Enums 1.0
import "qrc:/gui/dialogs"
import "qrc:/gui/logs"
import "qrc:/gui/periphery"

// The support request's action item over the real bridge: it exports the
// logs through the engine queue, then shows the confirmation with the
// exported file, or a warning when the export failed.
Item {
    id: scene
    width: 800
    height: 600

    LightBox {
        id: box
        anchors.fill: parent
        signalObject: io
    }

    TestCase {
        name: "SaveLogs"
        when: windowShown

        function init() {
            probe.takeTaskNames()
        }
        function cleanup() {
            box.clear()
            if (probe.uiLockOwner() !== "")
                io.releaseUILock()
            box.holdingFileOpenLock = false
        }

        function exportedTasks() {
            var names = []
            tryVerify(function () { names = names.concat(probe.takeTaskNames()); return names.length > 0 }, 2000)
            return names
        }

        function test_aSuccessShowsTheConfirmationWithTheExportedFile() {
            verify(box.showItem("logs/SaveLogs.qml"))
            compare(exportedTasks(), ["exportLogs"])
            io.taskFinished(true, "/tmp/support/kspc-logs.kvo", 0, "", undefined, "exportLogs")
            // The confirmation is asked for by name; its data is the exported path.
            tryVerify(function () { return probe.uiLockOwner() === "showItem periphery/SupportRequestConfirmation.qml" }, 2000)
            if (box.currentItem && box.currentItem.filename !== undefined)
                compare(box.currentItem.filename, "/tmp/support/kspc-logs.kvo")
        }

        function test_aFailureWarnsAndTheWarningIsTranslated() {
            verify(box.showItem("logs/SaveLogs.qml"))
            compare(exportedTasks(), ["exportLogs"])
            io.taskFinished(false, "", 0, "", undefined, "exportLogs")
            tryVerify(function () { return box.currentItem && box.currentItem.type === Enums.DialogType_Warning }, 2000)
            compare(box.depth, 1)
            compare(box.currentItem.message, qsTrId("gui.error.failed_to_create_support_request"))
            compare(box.currentItem.title, qsTrId("gui.title.error"))
            verify(box.currentItem.message !== "gui.error.failed_to_create_support_request")
        }
    }
}
