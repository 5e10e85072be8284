import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform

// The main window's one file dialog ("mainWindow.fileDialog"): the
// platform dialog, loaded while it is open and shown through the light box
// so that the window is dimmed meanwhile. The callbacks get the chosen
// URLs; a callback that shows another light-box dialog calls
// closeLightbox() first, or the window stays dimmed with nothing to close.
Item {
    id: shared

    property var lightbox: null
    property string title: ""
    property var nameFilters: []
    property string defaultFilename: ""
    // Platform.FileDialog.OpenFile, OpenFiles or SaveFile.
    property int fileMode: Platform.FileDialog.OpenFile
    property var acceptedCallback: null
    property var rejectedCallback: null
    // The light-box item that stands for the open dialog.
    property var _waitingItem: null
    readonly property bool isOpen: loader.active

    function showOpenDialog(title, filters, multiple, acceptedCallback, rejectedCallback) {
        _show(title, filters, "", multiple ? Platform.FileDialog.OpenFiles : Platform.FileDialog.OpenFile,
              acceptedCallback, rejectedCallback)
    }

    function showSaveDialog(title, filters, defaultFilename, acceptedCallback, rejectedCallback) {
        _show(title, filters, defaultFilename, Platform.FileDialog.SaveFile, acceptedCallback, rejectedCallback)
    }

    function closeLightbox() {
        lightbox.signalObject.success(true)
    }

    function _show(title, filters, defaultFilename, mode, acceptedCallback, rejectedCallback) {
        shared.title = title
        shared.nameFilters = filters
        shared.defaultFilename = defaultFilename || ""
        shared.fileMode = mode
        shared.acceptedCallback = acceptedCallback || null
        shared.rejectedCallback = rejectedCallback || null
        _waitingItem = lightbox.action(function () {
            loader.active = true
            if (!loader.item)
                return
            loader.item.folder = globalState.rememberedDialogDirectory
            loader.item.open()
        })
    }

    // The dialog ended: accepted with the chosen URLs, or rejected.
    function finish(accepted, urls, folder) {
        if (folder !== undefined && folder !== null && String(folder) !== "")
            globalState.rememberedDialogDirectory = folder
        if (!_waitingItem || lightbox.currentItem !== _waitingItem)
            return
        _waitingItem = null
        loader.active = false
        var callback = accepted ? acceptedCallback : rejectedCallback
        acceptedCallback = null
        rejectedCallback = null
        if (callback)
            callback(accepted ? Array.prototype.slice.call(urls || []) : [])
        else
            closeLightbox()
    }

    Loader {
        id: loader
        active: false
        sourceComponent: Platform.FileDialog {
            title: shared.title
            nameFilters: shared.nameFilters
            fileMode: shared.fileMode
            currentFile: shared.defaultFilename !== "" ? "file:///" + shared.defaultFilename : ""
            modality: Qt.ApplicationModal
            onAccepted: shared.finish(true, fileMode === Platform.FileDialog.SaveFile ? [file] : files, folder)
            onRejected: shared.finish(false, [], folder)
        }
    }
}
