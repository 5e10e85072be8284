import QtQuick 2.15
import QtTest 1.15
import hvr.Enums 1.0
import "qrc:/gui/dialogs"
import "qrc:/gui/controls"
import "qrc:/gui/mainwindow"

// The dialog host over a recording bridge: what reaches the engine, and
// when, for every kind of item; the stack in sequence mode; the UI lock;
// the escaping of outside text.
Item {
    id: scene
    width: 900
    height: 650

    Rectangle {
        id: content
        anchors.fill: parent
        color: "#2f5d8a"
        Text { anchors.centerIn: parent; text: "content"; color: "white"; font.pixelSize: 40 }
    }

    QtObject {
        id: bridge
        signal success(bool rc)
        signal setupPB_qml(int type, string title, int pbtype)
        signal updatePB_qml(int progress, int subprogress, string title)
        signal showMessage(int type, string title, string message)
        signal showQuestion(string title, string message, var options, int default_option, int type)
        signal showInput(int type)
        signal busy()
        signal startSequence()
        signal stopSequence()

        property var answers: []
        property int acks: 0
        property var inputs: []
        property var opened: []
        property int errorCode: 0
        property string errorStr: ""
        property var errorData: undefined

        property var dismissed: []
        function dismissQuestion() { dismissed = dismissed.concat(["question"]) }
        function dismissMessage() { dismissed = dismissed.concat(["message"]) }
        function dismissInput() { dismissed = dismissed.concat(["input"]) }
        function ansQuestion(index) { answers = answers.concat([index]) }
        function ackMessage() { acks += 1 }
        function ansInput(text, valid) { inputs = inputs.concat([[text, valid]]) }
        function openFile(name) { opened = opened.concat([name]) }
        function getErrorCode() { return errorCode }
        function getErrorStr() { return errorStr }
        function getErrorSpecificData() { return errorData }
        // The real process-wide lock, through the real bridge.
        function tryGetUILock(desc) { return io.tryGetUILock(desc) }
        function releaseUILock() { io.releaseUILock() }
    }

    QtObject {
        id: fileDialog
        signal accepted()
        signal rejected()
        property string title: ""
        property var nameFilters: []
        property var files: []
        property int opens: 0
        function open() { opens += 1 }
    }

    LightBox {
        id: box
        anchors.fill: parent
        signalObject: bridge
        windowToDimm: content
        saveDialog: fileDialog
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
        name: "LightBox"
        when: windowShown

        // Every text shown in the item: none may be a raw translation id.
        function shownTexts(item, out) {
            if (!item || !item.visible)
                return out
            if (item.text !== undefined && typeof item.text === "string" && item.text !== "")
                out.push(item.text)
            for (var i = 0; i < item.children.length; ++i)
                shownTexts(item.children[i], out)
            return out
        }
        function verifyNoRawIds(item) {
            var texts = shownTexts(item, [])
            for (var i = 0; i < texts.length; ++i)
                verify(!/\b(gui|KivoEngine)\.[a-z0-9_]+\.[a-z0-9_.]+/.test(texts[i]), "raw id shown: " + texts[i])
            return texts
        }


        function init() {
            bridge.answers = []
            bridge.dismissed = []
            bridge.acks = 0
            bridge.inputs = []
            bridge.opened = []
            bridge.errorCode = 0
            bridge.errorStr = ""
            bridge.errorData = undefined
            fileDialog.files = []
            fileDialog.opens = 0
        }
        function cleanup() {
            box.isSequence = false
            box.clear()
            tryCompare(box, "visible", false)
            compare(probe.uiLockOwner(), "", "the lock goes with the last item")
        }

        function test_questionOverProgressIsAnsweredOnceAndPopsOnlyItself() {
            bridge.setupPB_qml(Enums.TaskType_Manual, "Reading the chair", 0)
            bridge.showQuestion("Overwrite?", "The chair has changes.", ["Yes", "No", "Cancel"], 0,
                                Enums.DialogType_Query)
            compare(box.depth, 2)
            var second = findByName(box.currentItem, "dialogButton1")
            verify(second)
            compare(second.text, "No")
            mouseClick(second)
            compare(bridge.answers, [1])
            compare(box.depth, 1)
            compare(box.currentItem._internal_type, box.internalTypes.progress)
            compare(bridge.acks, 0)
        }

        function test_anAnswerGoesPastAProgressPushedMeanwhile() {
            bridge.showQuestion("Q", "Continue?", ["Yes", "No"], 0, Enums.DialogType_Query)
            var question = box.currentItem
            bridge.setupPB_qml(Enums.TaskType_Manual, "Busy", 1)
            compare(box.depth, 2)
            question.acceptWrapper(1)
            compare(bridge.answers, [1])
            compare(box.depth, 0)
        }

        function test_messageIsAcknowledgedByTheDefaultKey() {
            bridge.showMessage(Enums.DialogType_Info, "Done", "The chair was read.")
            compare(box.currentItem.defaultButton, 0)
            verifyNoRawIds(box.currentItem)
            keyClick(Qt.Key_Return)
            compare(bridge.acks, 1)
            compare(box.depth, 0)
        }

        function test_buttonsRunFromRightToLeftAndTheArrowsFollowThem() {
            bridge.showQuestion("Q", "Pick", ["A", "B", "C"], 0, Enums.DialogType_Query)
            var bar = box.currentItem.buttonBarItem
            var x = [0, 1, 2].map(function (i) {
                var button = findByName(bar, "dialogButton" + i)
                return button.mapToItem(bar, 0, 0).x
            })
            verify(x[0] > x[1] && x[1] > x[2], x)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(box.currentItem.defaultButton, 2)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Space)
            compare(bridge.answers, [1])
        }

        function test_busyPushesOnlyWhenNoProgressIsOnTop() {
            bridge.busy()
            compare(box.depth, 1)
            var texts = verifyNoRawIds(box.currentItem)
            verify(texts.indexOf("Working") >= 0, texts)
            bridge.busy()
            compare(box.depth, 1)
            bridge.setupPB_qml(Enums.TaskType_Manual, "Writing", 0)
            bridge.busy()
            compare(box.depth, 2)
        }

        function test_progressUpdates() {
            bridge.setupPB_qml(Enums.TaskType_Manual, "Reading", 0)
            var dialog = box.currentItem
            var main = findByName(dialog, "mainBar")
            var sub = findByName(dialog, "subBar")
            bridge.updatePB_qml(40, -2, "")
            compare(dialog.progress, 0.4)
            compare(dialog.showsubprogress, false)
            compare(dialog.text, "Reading")
            verify(!sub.visible)
            verify(findByName(main, "barFrame").visible)
            tryCompare(findByName(main, "barFill"), "width",
                       0.4 * (findByName(main, "barFrame").width - 6 - 14) + 14)

            bridge.updatePB_qml(-1, 50, "Step two")
            compare(dialog.text, "Step two")
            verify(sub.visible)
            compare(sub.value, 0.5)
            var sprite = findByName(main, "busySprite")
            verify(sprite.visible)
            verify(!findByName(main, "barFrame").visible)
            compare([sprite.width, sprite.height, sprite.frameWidth, sprite.frameHeight, sprite.frameCount,
                     sprite.frameRate], [60, 30, 60, 30, 100, 60])
            compare(sprite.source.toString(), "qrc:/gui/res/sprites/i-loading-wave.png")
        }

        function test_updateWithoutAProgressOnTopChangesNothing() {
            bridge.showMessage(Enums.DialogType_Info, "T", "M")
            bridge.updatePB_qml(40, -2, "x")
            compare(box.currentItem.progress, undefined)
            compare(box.currentItem.message, "M")
        }

        function test_saveFileNames_data() {
            return [
                { tag: "no suffix", files: ["file:///tmp/a"], answer: [["file:///tmp/a.kci", true]] },
                { tag: "with suffix", files: ["file:///tmp/a.kci"], answer: [["file:///tmp/a.kci", true]] },
                { tag: "suffix twice", files: ["file:///tmp/x.kci.kci"], answer: [["file:///tmp/x.kci.kci", true]] },
                { tag: "suffix inside", files: ["file:///tmp/a.kci.bak"], answer: [["file:///tmp/a.kci.bak.kci", true]] },
                { tag: "no file", files: [], answer: [["", false]] },
                { tag: "two files", files: ["file:///tmp/a.kci", "file:///tmp/b.kci"], answer: [["", false]] },
            ]
        }
        function test_saveFileNames(data) {
            bridge.setupPB_qml(Enums.TaskType_Manual, "Saving", 1)
            bridge.showMessage(Enums.DialogType_Info, "T", "M")
            bridge.showInput(0)
            compare(box.depth, 0, "the platform dialog does not show over the light box")
            compare(fileDialog.opens, 1)
            compare(fileDialog.title, "Save file as")
            compare(fileDialog.nameFilters, ["*.kci"])
            fileDialog.files = data.files
            fileDialog.accepted()
            compare(bridge.inputs, data.answer)
            fileDialog.accepted()
            compare(bridge.inputs.length, 1, "answered once")
        }

        function test_theLockStaysWhileThePlatformSaveDialogIsOpen() {
            bridge.setupPB_qml(Enums.TaskType_Manual, "Saving", 1)
            verify(probe.uiLockOwner() !== "")
            bridge.showInput(0)
            compare(box.depth, 0)
            verify(probe.uiLockOwner() !== "", "held until the answer")
            fileDialog.rejected()
            compare(probe.uiLockOwner(), "")
        }

        function test_whatIsTakenOffUnansweredGetsItsDefault() {
            bridge.showQuestion("Keep?", "Keep the changes?", ["Yes", "No"], 1, Enums.DialogType_Info)
            bridge.showMessage(Enums.DialogType_Info, "Note", "Done")
            bridge.showInput(0)
            compare(bridge.dismissed, ["message", "question"], "the platform dialog takes their place, top first")
            box.clear()
            compare(bridge.dismissed, ["message", "question", "input"])
            fileDialog.files = ["file:///tmp/late.kci"]
            fileDialog.accepted()
            compare(bridge.inputs, [], "a dismissed request takes no late answer")

            bridge.dismissed = []
            bridge.showQuestion("Keep?", "Keep the changes?", ["Yes", "No"], 1, Enums.DialogType_Info)
            box.currentItem.acceptWrapper(0)
            box.clear()
            compare(bridge.answers, [0])
            compare(bridge.dismissed, [], "an answered question is not dismissed")
        }

        function test_cancelledSaveAnswersNothingChosen() {
            bridge.showInput(0)
            fileDialog.rejected()
            compare(bridge.inputs, [["", false]])
        }

        function test_failedTaskTexts_data() {
            return [
                { tag: "cancelled", code: 21, str: "", data: undefined, shown: "" },
                { tag: "already open", code: 3, str: "", data: undefined, shown: "" },
                { tag: "save failed", code: 17, str: "", data: "/tmp/<i>a</i>.kci",
                  shown: "Could not save /tmp/&lt;i&gt;a&lt;/i&gt;.kci." },
                { tag: "own text", code: 0, str: "Battery low", data: undefined, shown: "Battery low" },
            ]
        }
        function test_failedTaskTexts(data) {
            bridge.errorCode = data.code
            bridge.errorStr = data.str
            bridge.errorData = data.data
            bridge.setupPB_qml(Enums.TaskType_Manual, "Saving", 1)
            bridge.success(false)
            if (data.shown === "") {
                compare(box.depth, 0)
                return
            }
            compare(box.depth, 1)
            var dialog = box.currentItem
            compare(dialog.message, data.shown)
            compare(dialog.title, "Error")
            compare(dialog.type, Enums.DialogType_Warning)
            verifyNoRawIds(dialog)
        }

        function test_successGoesToTheCustomDialogUnlessTheTaskWasAutomatic() {
            var custom = box.showItem(Qt.resolvedUrl("TaskDialog.qml"), { title: "Custom", message: "Mine" })
            verify(custom)
            bridge.setupPB_qml(Enums.TaskType_Manual, "Writing", 0)
            bridge.success(true)
            compare(custom.results, [true])
            compare(box.depth, 1)

            bridge.errorCode = 17
            bridge.errorData = "/tmp/b.kci"
            bridge.setupPB_qml(Enums.TaskType_Auto, "Checking", 0)
            bridge.success(false)
            compare(custom.results, [true], "an automatic task notifies no dialog")
            compare(box.depth, 2)
            compare(box.currentItem.type, Enums.DialogType_Warning)
        }

        function test_sequenceReplacesInPlace() {
            bridge.startSequence()
            bridge.setupPB_qml(Enums.TaskType_Manual, "Step 1", 0)
            bridge.success(true)
            compare(box.depth, 1, "the last item waits for its replacement")
            compare(box.replacementPending, true)
            bridge.setupPB_qml(Enums.TaskType_Manual, "Step 2", 0)
            compare(box.depth, 1)
            compare(box.currentItem.text, "Step 2")
            compare(box.replacementPending, false)
            bridge.success(true)
            bridge.stopSequence()
            compare(box.depth, 0)
        }

        function test_whenTopRunsAfterARealPopOnly() {
            var custom = box.showItem("dialogs/KivoDialog.qml", { title: "Below" })
            var runs = 0
            box.whenTop(custom, function () { runs += 1 })
            compare(runs, 1, "already on top")
            bridge.showMessage(Enums.DialogType_Info, "T", "M")
            box.whenTop(custom, function () { runs += 10 })
            compare(runs, 1)
            box.currentItem.acceptWrapper(0)
            compare(runs, 11)
            compare(box.currentItem, custom)
        }

        function test_uiLockHeldWhileShownAndUserRequestsDroppedWithoutIt() {
            verify(box.showMessage(Enums.DialogType_Info, "Text", "Note", 300))
            compare(box.currentItem.innerWidth, 300)
            compare(probe.uiLockOwner(), "showMessage Note")
            box.currentItem.acceptWrapper(0)
            compare(box.depth, 0)
            compare(probe.uiLockOwner(), "")

            verify(io.tryGetUILock("opensocket"))
            compare(box.showMessage(Enums.DialogType_Info, "Text", "Note"), null)
            compare(box.showItem("dialogs/KivoDialog.qml", {}), null)
            compare(box.action(function () {}), null)
            compare(box.depth, 0)
            bridge.showMessage(Enums.DialogType_Info, "From the engine", "shown anyway")
            compare(box.depth, 1)
            compare(box.holdingFileOpenLock, false)
            io.releaseUILock()
        }

        function test_emptyUserMessageShowsNothingAndKeepsNoLock() {
            compare(box.showMessage(Enums.DialogType_Info, "", "T"), null)
            compare(box.depth, 0)
            compare(probe.uiLockOwner(), "")
        }

        function test_customItemsNeverAboveBridgeItems() {
            bridge.setupPB_qml(Enums.TaskType_Manual, "Reading", 0)
            compare(box.showItem("dialogs/KivoDialog.qml", { title: "x" }), null)
            compare(box.depth, 1)
        }

        function test_uiQuestionCallsItsCallback() {
            var chosen = []
            box.showQuestion("Delete it?", "Delete", ["Yes", "No"], 1, function (i) { chosen.push(i) })
            compare(box.currentItem.defaultButton, 1)
            mouseClick(findByName(box.currentItem, "dialogButton0"))
            compare(chosen, [0])
            compare(bridge.answers, [])
            compare(box.depth, 0)
        }

        function test_actionRunsOnTheNextTurnOnceAndLeavesOnSuccess() {
            var runs = 0
            box.action(function () { runs += 1 })
            compare(runs, 0, "not during its own push")
            tryCompare(box, "depth", 1)
            wait(0)
            compare(runs, 1)
            bridge.setupPB_qml(Enums.TaskType_Manual, "Reading", 0)
            bridge.success(true)
            compare(box.depth, 0)
            compare(runs, 1)
        }

        function test_openFailures_data() {
            return [
                { tag: "missing", code: 14, text: "Could not open /tmp/&lt;b&gt;x&lt;/b&gt;.kci." },
                { tag: "unreadable", code: 15, text: "Could not open /tmp/&lt;b&gt;x&lt;/b&gt;.kci." },
                { tag: "incompatible", code: 16,
                  text: "The file is damaged, another kind of file or locked with another key." },
                { tag: "other", code: 30, text: "Something went wrong." },
            ]
        }
        function test_openFailures(data) {
            box.showItem("mainwindow/OpenDialog.qml", { filename: "/tmp/<b>x</b>.kci" })
            tryCompare(bridge, "opened", ["/tmp/<b>x</b>.kci"])
            bridge.errorCode = data.code
            bridge.errorData = "/tmp/<b>x</b>.kci"
            bridge.setupPB_qml(Enums.TaskType_Manual, "Opening", 1)
            bridge.success(false)
            compare(box.depth, 1)
            compare(box.currentItem.message, data.text)
            compare(box.currentItem.type, Enums.DialogType_Warning)
        }

        function test_openSucceeds() {
            box.showItem("mainwindow/OpenDialog.qml", { filename: "/tmp/ok.kci" })
            tryCompare(bridge, "opened", ["/tmp/ok.kci"])
            bridge.success(true)
            compare(box.depth, 0)
        }

        function test_outsideTextIsEscapedAndOnlyHttpLinksOpen() {
            bridge.showMessage(Enums.DialogType_Warning, "<b>Chair</b>",
                               "Name: <img src=x> <a href='file:///etc/passwd'>x</a>\nHelp: https://example.org/help?a=1&b=2")
            var dialog = box.currentItem
            var message = dialog.message
            verify(message.indexOf("<img") < 0, message)
            verify(message.indexOf("href='file") < 0, message)
            verify(message.indexOf("&lt;img src=x&gt;") >= 0, message)
            verify(message.indexOf("<a href=\"https://example.org/help?a=1&amp;b=2\">") >= 0, message)
            verify(message.indexOf("<br>") >= 0, message)
            compare(findByName(dialog, "dialogTitle").text, "<b>Chair</b>")
            compare(findByName(dialog, "dialogTitle").textFormat, Text.PlainText)

            var openedLinks = []
            dialog.linkOpener = function (url) { openedLinks.push(url) }
            compare(dialog.openLink("file:///etc/passwd"), false)
            compare(dialog.openLink("javascript:alert(1)"), false)
            compare(dialog.openLink("https://example.org/help"), true)
            compare(dialog.openLink("http://example.org/"), true)
            compare(openedLinks, ["https://example.org/help", "http://example.org/"])
        }

        // Only the disclaimer's own words become the privacy link; the rest
        // of the engine's text stays plain.
        function test_theDisclaimersPrivacyPolicyIsTheOnlyLink_data() {
            var words = qsTrId("gui.disclaimer.privacy_policy")
            return [
                { tag: "disclaimer", title: qsTrId("gui.title.disclaimer"), text: "Read <this>: " + words,
                  shown: "Read &lt;this&gt;: " + Links.anchor(Links.privacy, words) },
                { tag: "another question", title: "Agree?", text: "Read <this>: " + words,
                  shown: "Read &lt;this&gt;: " + words },
                { tag: "disclaimer without the words", title: qsTrId("gui.title.disclaimer"), text: "Read <this>",
                  shown: "Read &lt;this&gt;" }
            ]
        }
        function test_theDisclaimersPrivacyPolicyIsTheOnlyLink(data) {
            bridge.showQuestion(data.title, data.text, ["Agree", "Quit"], 1, Enums.DialogType_Plain)
            compare(box.currentItem.message, data.shown)
        }

        function test_warningDialogLooks() {
            bridge.showMessage(Enums.DialogType_Warning, "Error", "Could not save the file.")
            var dialog = box.currentItem
            var line = findByName(dialog, "dialogTypeLine")
            compare(line.height, 4)
            verify(Qt.colorEqual(line.color, "#E72020"))
            compare(findByName(dialog, "dialogTypeIcon").source.toString(), "qrc:/gui/res/icons/i-dialog-warning.png")
            verify(findByName(box, "lightboxDimmer").visible)
            compare(box.brightness, -0.75)
            compare(box.contrast, 0)
            compare(box.desaturation, 1)
        }
    }
}
