import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import hvr.EngineError 1.0
import hvr.Enums 1.0
import "."
import "../controls"
import "../controls/TextSafety.js" as TextSafety

// The one overlay of every modal interaction: the bridge's messages,
// questions, progress and file-name request, the pages' dialogs and the
// action items that start engine tasks, on one stack over the dimmed and
// blurred window. Visible exactly while the stack holds an item.
//
// The engine's and the bridge's texts are plain text: they are escaped here
// before they reach a dialog's rich text.
Item {
    id: lightbox
    objectName: "lightbox"

    readonly property var internalTypes: ({
        custom: 0, progress: 1, message: 2, question: 3, ui_message: 4, ui_question: 5, ui_ioaction: 6
    })
    property int blurRadius: 8
    property alias brightness: dimmer.brightness
    property alias contrast: dimmer.contrast
    property alias desaturation: grey.desaturation
    property var signalObject: null
    property var tabView: null
    property Item windowToDimm: null
    // The main window's save dialog (title, nameFilters, files, open(),
    // accepted, rejected).
    property var saveDialog: null
    property bool holdingFileOpenLock: false
    property bool isSequence: false
    property bool replacementPending: false
    property bool _awaitingInput: false

    readonly property alias depth: stack.depth
    readonly property alias currentItem: stack.currentItem

    visible: stack.depth > 0
    // The platform save dialog shows with the stack empty: the lock stays
    // until its answer.
    onVisibleChanged: if (!visible && !_awaitingInput) releaseUILock()

    // ---- the lock

    function getUILock(desc) {
        if (holdingFileOpenLock)
            return true
        holdingFileOpenLock = !!(signalObject && signalObject.tryGetUILock(desc))
        return holdingFileOpenLock
    }

    function releaseUILock() {
        if (!holdingFileOpenLock)
            return
        signalObject.releaseUILock()
        holdingFileOpenLock = false
    }

    function _releaseIfIdle() {
        if (stack.depth === 0)
            releaseUILock()
    }

    // ---- the stack

    function _push(item, properties) {
        var pushed
        if (isSequence && replacementPending) {
            replacementPending = false
            pushed = stack.replace(item, properties || {})
        } else {
            pushed = stack.push(item, properties || {})
        }
        if (pushed && pushed.accept)
            pushed.accept.connect(function (index, thisItem) { lightbox._accepted(pushed, index, thisItem) })
        return stack.currentItem
    }

    function _pop(count) {
        if (count === undefined)
            count = 1
        count = Math.min(count, stack.depth)
        if (count <= 0)
            return
        for (var i = 0; i < count - 1; ++i)
            stack.pop()
        if (isSequence) {
            replacementPending = true
        } else if (stack.depth === 1) {
            stack.clear()
        } else {
            stack.pop()
            _runTopCallbacks()
        }
    }

    function _runTopCallbacks() {
        var top = stack.currentItem
        if (!top || !top.stackTopCallbacks || top.stackTopCallbacks.length === 0)
            return
        var callbacks = top.stackTopCallbacks
        top.stackTopCallbacks = []
        for (var i = 0; i < callbacks.length; ++i)
            callbacks[i]()
    }

    function _itemAt(i) {
        return stack.get(i, StackView.DontLoad)
    }

    function popCurrentTask() {
        var top = stack.currentItem
        if (!top || top._task_type === undefined)
            return { depth: stack.depth, taskType: undefined }
        var taskType = top._task_type
        var count = 0
        for (var i = stack.depth - 1; i >= 0; --i) {
            var item = _itemAt(i)
            if (!item || item._internal_type === internalTypes.custom)
                break
            if (item._task_type !== taskType && item._task_type !== Enums.TaskType_Generic)
                break
            ++count
        }
        _pop(count)
        return { depth: stack.depth, taskType: taskType }
    }

    // A request of the bridge taken off unanswered gets its default answer.
    function _dismiss(item) {
        if (!item || !signalObject)
            return
        if (item._internal_type === internalTypes.question)
            signalObject.dismissQuestion()
        else if (item._internal_type === internalTypes.message)
            signalObject.dismissMessage()
    }

    function _dismissInput() {
        if (!_awaitingInput)
            return
        _awaitingInput = false
        signalObject.dismissInput()
    }

    function _dropStack() {
        for (var i = stack.depth - 1; i >= 0; --i)
            _dismiss(_itemAt(i))
        stack.clear()
        replacementPending = false
    }

    function clear() {
        _dismissInput()
        _dropStack()
        _releaseIfIdle()
    }

    function startSequence() {
        isSequence = true
        replacementPending = false
    }

    function stopSequence() {
        isSequence = false
        if (replacementPending) {
            replacementPending = false
            _pop(1)
        }
    }

    function whenTop(item, callback) {
        if (item === stack.currentItem) {
            callback()
            return
        }
        if (item && item.stackTopCallbacks !== undefined)
            item.stackTopCallbacks = item.stackTopCallbacks.concat([callback])
    }

    // A button of item was pressed. A progress display pushed meanwhile
    // comes off first, so the answer reaches the dialog that was clicked.
    function _accepted(item, index, thisItem) {
        if (thisItem !== undefined && thisItem !== null && thisItem !== stack.currentItem && stack.depth > 1)
            _pop(1)
        var top = stack.currentItem
        if (!top)
            return
        var type = top._internal_type
        var keep = top.acceptEventAccepted !== undefined && !top.acceptEventAccepted
        if (keep)
            top.acceptEventAccepted = true
        else
            _pop(1)
        if (type === internalTypes.message)
            signalObject.ackMessage()
        else if (type === internalTypes.question)
            signalObject.ansQuestion(index)
        else if (type === internalTypes.ui_question && top._internal_callback)
            top._internal_callback(index)
        _releaseIfIdle()
    }

    // ---- what pages call

    // A view is named by its path under the QML root ("bundle/ViewBundleDialog.qml")
    // or by a whole URL.
    function _viewUrl(filename) {
        var name = String(filename)
        return Qt.resolvedUrl(/^[a-z]+:/.test(name) ? name : "../" + name)
    }

    function showItem(filename, properties) {
        if (!getUILock("showItem " + filename))
            return null
        for (var i = 0; i < stack.depth; ++i) {
            var item = _itemAt(i)
            if (item && item._internal_type !== internalTypes.custom) {
                console.log("tried to show " + filename + " over position " + i + " of type " + item._internal_type)
                return null
            }
        }
        var props = properties || {}
        props._internal_type = internalTypes.custom
        console.log("pushing " + filename + " to the lightbox stack")
        return _push(_viewUrl(filename), props)
    }

    // The message is rich text: the caller escapes what came from outside.
    function showMessage(type, message, title, width) {
        if (!getUILock("showMessage " + title))
            return null
        if (message === undefined || message === null || message === "") {
            _releaseIfIdle()
            return null
        }
        return _push(Qt.resolvedUrl("KivoDialog.qml"), {
            title: title === undefined ? "" : title, message: message, type: type,
            desiredWidth: width === undefined ? 0 : width, _internal_type: internalTypes.ui_message
        })
    }

    function showQuestion(message, title, options, default_option, callback, type) {
        if (!getUILock("showQuestion " + title))
            return null
        return _push(Qt.resolvedUrl("KivoDialog.qml"), {
            title: title === undefined ? "" : title, message: message, buttons: options,
            defaultButton: default_option, type: type === undefined ? Enums.DialogType_Query : type,
            _internal_callback: callback, _internal_type: internalTypes.ui_question
        })
    }

    function action(func) {
        return showItem("dialogs/IOAction.qml", { action: func })
    }

    function getErrorString() {
        var code = signalObject.getErrorCode()
        var text = signalObject.getErrorStr()
        if (text !== "" && code === EngineError.None)
            return text
        if (code === EngineError.WriteFailedInvalidInDestination && tabView)
            tabView.currentIndex = 0
        return EnumerationToString.engineErrorToString(code, signalObject.getErrorSpecificData())
    }

    function success(rc) {
        if (rc)
            return
        var text = getErrorString()
        if (text !== "")
            showMessage(Enums.DialogType_Warning, TextSafety.toRichText(text), qsTrId("gui.title.error"))
    }

    // ---- the bridge

    function _onBridgeSuccess(rc) {
        var popped = popCurrentTask()
        var top = stack.currentItem
        if (popped.taskType !== Enums.TaskType_Auto && top && top._internal_type === internalTypes.custom
                && typeof top.success === "function")
            top.success(rc)
        else
            success(rc)
        _releaseIfIdle()
    }

    function _questionWidth(message) {
        var n = String(message).length
        return n < 250 ? 350 : n < 500 ? 450 : 550
    }

    // An engine question as rich text. The disclaimer names the privacy
    // policy in plain words: they become the link to it.
    function _questionText(title, message) {
        var text = TextSafety.toRichText(message)
        if (title !== qsTrId("gui.title.disclaimer"))
            return text
        var words = qsTrId("gui.disclaimer.privacy_policy")
        var at = text.lastIndexOf(TextSafety.escape(words))
        if (at < 0)
            return text
        return text.substring(0, at) + Links.anchor(Links.privacy, words)
               + text.substring(at + TextSafety.escape(words).length)
    }

    function _answerInput(accepted) {
        if (!_awaitingInput)
            return
        _awaitingInput = false
        var files = accepted && saveDialog ? saveDialog.files : []
        if (!accepted || !files || files.length !== 1) {
            signalObject.ansInput("", false)
            return
        }
        var name = String(files[0])
        if (!name.endsWith(".kci"))
            name += ".kci"
        signalObject.ansInput(name, true)
    }

    function _answerInputAndRelease(accepted) {
        _answerInput(accepted)
        _releaseIfIdle()
    }

    Connections {
        target: lightbox.signalObject
        ignoreUnknownSignals: true
        function onSuccess(rc) { lightbox._onBridgeSuccess(rc) }
        function onSetupPB_qml(type, title, pbtype) {
            lightbox.getUILock("ProgressDialog")
            lightbox._push(Qt.resolvedUrl("ProgressDialog.qml"), {
                progress: pbtype === 1 ? -1 : 0, text: title,
                _internal_type: lightbox.internalTypes.progress, _task_type: type
            })
        }
        function onUpdatePB_qml(progress, subprogress, title) {
            var top = stack.currentItem
            if (!top || top._internal_type !== lightbox.internalTypes.progress)
                return
            top.progress = progress / 100
            top.subprogress = subprogress / 100
            top.showsubprogress = subprogress >= -1
            if (title !== "")
                top.text = title
        }
        function onShowMessage(type, title, message) {
            lightbox.getUILock("onShowMessasge " + title)
            lightbox._push(Qt.resolvedUrl("KivoDialog.qml"), {
                title: title, message: TextSafety.toRichText(message), type: type,
                _internal_type: lightbox.internalTypes.message
            })
        }
        function onShowQuestion(title, message, options, default_option, type) {
            lightbox.getUILock("onShowQuestion " + title)
            lightbox._push(Qt.resolvedUrl("KivoDialog.qml"), {
                title: title, message: lightbox._questionText(title, message), buttons: options,
                defaultButton: default_option, type: type, desiredWidth: lightbox._questionWidth(message),
                _internal_type: lightbox.internalTypes.question
            })
        }
        // The platform file dialog does not show over the light box.
        function onShowInput(type) {
            lightbox.getUILock("onShowInput")
            lightbox._dismissInput()
            if (!lightbox.saveDialog) {
                lightbox.clear()
                lightbox.signalObject.ansInput("", false)
                return
            }
            // Awaiting before the stack goes, so the lock stays.
            lightbox._awaitingInput = true
            lightbox._dropStack()
            lightbox.saveDialog.title = qsTrId("gui.title.save_file_as")
            lightbox.saveDialog.nameFilters = ["*.kci"]
            lightbox.saveDialog.open()
        }
        function onBusy() {
            lightbox.getUILock("onBusy")
            var top = stack.currentItem
            if (top && top._internal_type === lightbox.internalTypes.progress)
                return
            lightbox._push(Qt.resolvedUrl("ProgressDialog.qml"), {
                progress: -1, text: qsTrId("KivoEngine.status.generic_action"),
                _internal_type: lightbox.internalTypes.progress, _task_type: Enums.TaskType_Generic
            })
        }
        function onStartSequence() { lightbox.startSequence() }
        function onStopSequence() { lightbox.stopSequence() }
    }

    Connections {
        target: lightbox.saveDialog
        ignoreUnknownSignals: true
        function onAccepted() { lightbox._answerInputAndRelease(true) }
        function onRejected() { lightbox._answerInputAndRelease(false) }
    }

    // ---- the dimmed window below

    ShaderEffectSource {
        id: snapshot
        anchors.fill: parent
        sourceItem: lightbox.visible ? lightbox.windowToDimm : null
        live: true
        visible: false
    }
    GaussianBlur {
        id: blur
        anchors.fill: parent
        source: snapshot
        radius: lightbox.blurRadius
        samples: lightbox.blurRadius * 2
        cached: true
        visible: false
    }
    Desaturate {
        id: grey
        anchors.fill: parent
        source: blur
        desaturation: 1
        cached: true
        visible: false
    }
    BrightnessContrast {
        id: dimmer
        objectName: "lightboxDimmer"
        anchors.fill: parent
        source: grey
        brightness: -0.75
        contrast: 0
        // Software GL redraws uncached effects with every frame of a busy animation above.
        cached: true
        visible: lightbox.visible && lightbox.windowToDimm !== null
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onPressed: if (stack.currentItem) stack.currentItem.forceActiveFocus()
        onWheel: wheel.accepted = true
    }

    StackView {
        id: stack
        objectName: "lightboxStack"
        anchors.fill: parent
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        replaceEnter: null
        replaceExit: null
        onCurrentItemChanged: {
            console.log("LightBox, currentItemChanged " + currentItem)
            if (!currentItem)
                return
            currentItem.forceActiveFocus()
            if (typeof currentItem.onTop === "function")
                currentItem.onTop()
        }
    }
}
