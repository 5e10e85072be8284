import QtQuick 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"

// The main toolbar's buttons for the modules menu: add a module (a dialog
// of the modules the chair can take) and remove the selected one.
Row {
    id: toolbar
    objectName: "modulesToolbar"

    property int handle: documentHandle
    property var addIssues: 0
    property var deleteIssues: 0
    readonly property int selection: secondMenu.currentSelectionUID
    readonly property string selectionName: String(parameterController.data(selection, "name", ""))
    // A module row's identifier is its sort order.
    readonly property int selectionIdentifier: parameterController.data(selection, "identifier", 0)

    function reasonOf(issues) {
        var id = texts.moduleIssue(issues)
        if (id === "")
            return ""
        return id === "gui.add_remove.tooltip.delete_not_supported_for_item"
                ? qsTrId(id).arg(toolbar.selectionName) : qsTrId(id)
    }
    function recompute() {
        var modules = io.addableModules(handle)
        addIssues = parameterController.canAddChannel(CommonDefs.TreeNodeDisplayType_Module, globalState.accessLevel,
                                                      modules !== null)
        if (modules)
            modules.destroy()
        deleteIssues = parameterController.canDeleteChannel(CommonDefs.TreeNodeDisplayType_Module, selection,
                                                            globalState.accessLevel, selectionIdentifier)
    }
    onSelectionChanged: recompute()
    Component.onCompleted: recompute()
    Connections {
        target: globalState
        ignoreUnknownSignals: true
        function onStateChanged() { toolbar.recompute() }
        function onAccessLevelChanged() { toolbar.recompute() }
    }
    Connections {
        target: io
        ignoreUnknownSignals: true
        function onChannelAdded(uid) { secondMenu.select(uid) }
        function onChannelDeleted(uid) { secondMenu.select(uid) }
    }

    ToolbarIssueTexts { id: texts }

    KivoButton {
        objectName: "addModuleButton"
        width: 45
        height: toolbar.height
        iconSource: "../res/icons/add-module.png"
        description: qsTrId("gui.menu.add.module")
        disabled: toolbar.addIssues !== 0
        whyDisabled: toolbar.reasonOf(toolbar.addIssues)
        onCustomClicked: lightbox.showItem("controller/AddModuleDialog.qml", {
            sysHandle: toolbar.handle, addableModuleModel: io.addableModules(toolbar.handle),
            inLiveEdit: liveEditMode, updateSelection: true })
    }
    KivoButton {
        objectName: "removeModuleButton"
        width: 45
        height: toolbar.height
        iconSource: "../res/icons/delete.png"
        description: qsTrId("gui.menu.remove.module").arg(toolbar.selectionName)
        disabled: toolbar.deleteIssues !== 0
        whyDisabled: toolbar.reasonOf(toolbar.deleteIssues)
        onCustomClicked: {
            if (liveEditMode)
                io.setLiveUpdate(false)
            io.deleteChannel(toolbar.handle, CommonDefs.TreeNodeDisplayType_Module, toolbar.selection,
                             toolbar.selectionIdentifier, true)
        }
    }
}
