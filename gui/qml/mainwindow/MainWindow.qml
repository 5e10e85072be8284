import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import Qt.labs.platform 1.1 as Platform
import "."
import "../controls"
import "../dialogs"
import "../periphery"
import "../controls/TextSafety.js" as TextSafety

// The program's window: the menus and shortcuts, the shared file dialog,
// the document tabs, the engineering-sample banner and the light box over
// everything. A close request is refused until the engine has closed every
// document (it may ask about unsaved changes first).
//
// Views are loaded by their path under viewBase (the QML root); a view that
// does not load is logged and nothing opens.
ApplicationWindow {
    id: window
    objectName: "mainWindowItem"

    readonly property bool isAlcTuningAllowed: globalState.accessLevel >= Enums.AccessLevel_Dealer
    readonly property bool isGyroTuningAllowed: globalState.accessLevel >= Enums.AccessLevel_OEM
    readonly property bool isJoystickShapingAllowed: globalState.accessLevel >= Enums.AccessLevel_Dealer
    property alias openFileAction: openFile
    property alias openFileDialog: openFile
    property alias fileDialog: fileDialog
    property alias saveAction: saveAction
    property alias saveAsAction: saveAsAction
    property alias quitAction: quitAction
    property alias showLogsAction: showLogsAction
    property alias content: content
    property alias lightbox: lightbox
    property bool _readyToClose: false
    // Where the views named by the menus are loaded from.
    property url viewBase: Qt.resolvedUrl("../")
    // The live-diagnostics window while one is open.
    property var liveDiagnosticsWindow: null
    property bool _rebootToFugPending: false

    readonly property bool lightboxShown: lightbox.visible
    readonly property int currentHandle: content.currentDocumentHandle
    readonly property var currentTab: content.currentTabItem
    readonly property bool hasDocument: currentHandle !== 0
    readonly property bool hasDocumentAndTab: hasDocument && currentTab !== null
    readonly property bool isConnectionTab: currentTab !== null && currentTab.documentType === 1
    readonly property int highestLevel: globalState.highestAccessLevel

    // Each view the menus open, by file name (before it is loaded).
    signal viewRequested(string fileName)

    font: Styles.body.font
    visible: true

    function withExtension(name, extension) {
        var text = String(name)
        return text.endsWith(extension) ? text : text + extension
    }

    function _component(fileName) {
        var component = Qt.createComponent(viewBase + fileName)
        if (component.status !== Component.Ready) {
            console.error("cannot load " + fileName + ": " + component.errorString())
            return null
        }
        return component
    }

    // A dialog in the light box; null when its file does not load.
    function showDialog(fileName, properties) {
        viewRequested(fileName)
        if (!_component(fileName))
            return null
        return lightbox.showItem(viewBase + fileName, properties || {})
    }

    // A window of its own; null when its file does not load.
    function openWindow(fileName, properties) {
        viewRequested(fileName)
        var component = _component(fileName)
        if (!component)
            return null
        var view = component.createObject(window, properties || {})
        if (!view) {
            console.error("cannot create " + fileName + ": " + component.errorString())
            return null
        }
        view.show()
        return view
    }

    function openLiveDiagnostics() {
        if (liveDiagnosticsWindow)
            return
        var view = openWindow("livediag/LiveDiagnostics.qml", {documentHandle: currentHandle, kivoEngine: kivoEngineInstance})
        if (!view)
            return
        liveDiagnosticsWindow = view
        if (view.closed)
            view.closed.connect(function () { window.liveDiagnosticsWindow = null })
    }

    function showLogs() {
        if (highestLevel >= Enums.AccessLevel_HVREngineering)
            openWindow("logs/DebuggingLogsWindow.qml")
    }

    // What a chosen save-as name or export name becomes.
    // The save task's end takes the dialog's item off the light box; without
    // a task it comes off here.
    function saveChosen(urls, extension) {
        if (urls.length === 1)
            io.saveFileAs(currentHandle, withExtension(urls[0], extension))
        else
            fileDialog.closeLightbox()
    }

    function decryptChosen(urls) {
        fileDialog.closeLightbox()
        if (urls.length < 1)
            return
        var url = String(urls[0])
        if (io.decryptLogs(url))
            lightbox.showMessage(Enums.DialogType_OK, TextSafety.escape("Decrypted log is " + url + ".txt"),
                                 qsTrId("gui.title.success"))
        else
            lightbox.showMessage(Enums.DialogType_Warning, "Failed to decrypt log", qsTrId("gui.title.error"))
    }

    function extractChosen(urls) {
        fileDialog.closeLightbox()
        if (urls.length < 1 || !currentTab)
            return
        var url = String(urls[0])
        if (io.extractStrings(currentTab.documentHandle, url))
            lightbox.showMessage(Enums.DialogType_OK, TextSafety.escape("Extracted strings to " + url),
                                 qsTrId("gui.title.success"))
        else
            lightbox.showMessage(Enums.DialogType_Warning, "Failed to extract strings", qsTrId("gui.title.error"))
    }

    onClosing: {
        if (_readyToClose)
            return
        close.accepted = false
        if (!lightbox.visible)
            lightbox.action(function () { io.applicationWantsToClose() })
    }

    Connections {
        target: io
        function onReadyForApplicationClose() {
            window._readyToClose = true
            // The closing task's item may still be up; it must not hold the window.
            io.disableCloseButton(false)
            window.close()
        }
        function onSuccess(rc) {
            if (!window._rebootToFugPending)
                return
            window._rebootToFugPending = false
            if (rc)
                window.showDialog("summary/NewSystemSummaryDialog.qml", {
                    sysHandle: window.currentHandle, allowFUG: globalState.connected, upgradePerformed: true
                })
        }
    }

    // F5 and the developer menu's entry; a burst of changed QML files
    // (the bridge's signal, only in builds that watch them) reloads once.
    AutoReloaderAction {
        id: autoReload
        objectName: "autoReloadAction"
        watched: io
    }
    function reloadQml() { autoReload.trigger() }

    SharedFileDialog {
        id: fileDialog
        objectName: "fileDialog"
        lightbox: lightbox
    }

    // The engine's own file-name requests (the light box answers them).
    Platform.FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: Platform.FileDialog.SaveFile
    }

    // ---- actions

    Action {
        id: openFile
        objectName: "openFileAction"
        text: qsTrId("gui.menu.open_file")
        shortcut: StandardKey.Open
        enabled: !window.lightboxShown
        onTriggered: fileDialog.showOpenDialog(qsTrId("gui.title.open_file"), ["*.kci"], false, function (urls) {
            fileDialog.closeLightbox()
            if (urls.length > 0)
                lightbox.showItem("mainwindow/OpenDialog.qml", {filename: String(urls[0])})
        })
    }
    Action {
        id: saveAction
        objectName: "saveAction"
        text: qsTrId("gui.menu.save")
        shortcut: StandardKey.Save
        enabled: window.hasDocument && !window.lightboxShown
        onTriggered: io.saveFile(window.currentHandle)
    }
    Action {
        id: saveAsAction
        objectName: "saveAsAction"
        text: qsTrId("gui.menu.save_as")
        shortcut: StandardKey.SaveAs
        enabled: saveAction.enabled
        onTriggered: fileDialog.showSaveDialog(qsTrId("gui.title.save_file_as"), ["*.kci"], "", function (urls) {
            window.saveChosen(urls, ".kci")
        })
    }
    Action {
        id: quitAction
        objectName: "quitAction"
        text: qsTrId("gui.menu.quit")
        shortcut: StandardKey.Quit
        onTriggered: window.close()
    }
    Action {
        id: showLogsAction
        objectName: "showLogsAction"
        text: "Show Logs"
        shortcut: "Ctrl+Shift+L"
        enabled: window.highestLevel >= Enums.AccessLevel_HVREngineering
        onTriggered: window.showLogs()
    }
    Shortcut {
        objectName: "leaveLiveUpdateShortcut"
        sequence: "Ctrl+B"
        enabled: !window.lightboxShown
        onActivated: if (globalState.state === CommonDefs.ConnectionState_LiveUpdate) io.setLiveUpdate(false)
    }

    // ---- menus

    menuBar: MainWindowMenuBar {
        id: menuBar
        objectName: "menuBar"
        win: window
    }

    // ---- the window's contents

    MainWindowContent {
        id: content
        objectName: "mainWindowContent"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: banner.top
        lightboxShown: window.lightboxShown
        liveDiagnosticsOpen: window.liveDiagnosticsWindow !== null
        onOpenFileRequested: openFile.trigger()
        onLiveDiagnosticsRequested: window.openLiveDiagnostics()
    }

    Item {
        id: banner
        objectName: "engSampleBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: globalState.isEngSample() ? 20 : 0
        visible: height > 0
        clip: true
        Image {
            anchors.fill: parent
            source: parent.visible ? "../res/eng-sample-stripes.png" : ""
            fillMode: Image.TileHorizontally
        }
    }

    LightBox {
        id: lightbox
        anchors.fill: parent
        z: 1000
        blurRadius: 8
        windowToDimm: content
        tabView: content.tabView
        signalObject: io
        saveDialog: saveDialog
        onVisibleChanged: io.disableCloseButton(visible)
    }
}
