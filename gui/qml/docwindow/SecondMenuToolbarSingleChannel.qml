import QtQuick 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"

// The main toolbar's buttons for motions, positions, chair angles and
// trigger angles: add one, remove the selected one and, for the positions
// of a connected chair in live edit, teach the selected position.
Row {
    id: toolbar
    objectName: "singleChannelToolbar"

    property int handle: documentHandle
    property var addIssues: 0
    property var deleteIssues: 0
    property var updateIssues: 0
    readonly property int selection: secondMenu.currentSelectionUID
    readonly property int kind: parameterController.data(navigation.submenuUID, "treedisplaytype", -1)
    readonly property int selectionKind: parameterController.data(selection, "treedisplaytype", -1)
    readonly property int selectionIdentifier: parameterController.data(selection, "identifier", 0)
    readonly property bool isPosition: kind === CommonDefs.TreeNodeDisplayType_Position

    // Per kind: the text suffix, the add icon and the channel type to add.
    readonly property var kinds: {
        var table = {}
        table[CommonDefs.TreeNodeDisplayType_Motion] = { suffix: ".motion", icon: "add-motion", channel: 6 }
        table[CommonDefs.TreeNodeDisplayType_Position] = { suffix: ".position", icon: "add-position", channel: 15 }
        table[CommonDefs.TreeNodeDisplayType_ChairAngle] = { suffix: ".angle_source", icon: "add-angle-source", channel: 16 }
        table[CommonDefs.TreeNodeDisplayType_TriggerAngle] = { suffix: ".trigger_angle", icon: "add-trigger-angle", channel: 13 }
        return table
    }
    readonly property var current: kinds[kind] || kinds[CommonDefs.TreeNodeDisplayType_Motion]

    function reasonOf(issues) {
        var id = texts.channelIssue(issues)
        if (id === "")
            return ""
        return id === "gui.add_remove.tooltip.reached_add_limit"
                ? qsTrId(id).arg(io.getNameOfMetaProfile(selectionIdentifier)) : qsTrId(id)
    }
    function recompute() {
        addIssues = parameterController.canAddChannel(selectionKind, globalState.accessLevel)
        deleteIssues = parameterController.canDeleteChannel(selectionKind, selection, globalState.accessLevel)
        if (selectionKind !== CommonDefs.TreeNodeDisplayType_Position)
            updateIssues = 0
        else if (!liveEditMode)
            updateIssues = CommonDefs.UpdatePositionIssues_NOT_IN_LIVE_UPDATE
        else
            updateIssues = parameterController.canUpdatePosition(selection)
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
        objectName: "addChannelButton"
        width: 45
        height: toolbar.height
        iconSource: "../res/icons/" + toolbar.current.icon + ".png"
        description: qsTrId("gui.menu.add" + toolbar.current.suffix)
        disabled: toolbar.addIssues !== 0
        whyDisabled: toolbar.reasonOf(toolbar.addIssues)
        onCustomClicked: {
            if (liveEditMode)
                io.setLiveUpdate(false)
            io.addChannel(toolbar.handle, toolbar.current.channel, 0, true)
        }
    }
    KivoButton {
        objectName: "removeChannelButton"
        width: 45
        height: toolbar.height
        iconSource: "../res/icons/delete.png"
        description: qsTrId("gui.menu.remove" + toolbar.current.suffix)
        disabled: toolbar.deleteIssues !== 0
        whyDisabled: toolbar.reasonOf(toolbar.deleteIssues)
        onCustomClicked: {
            if (liveEditMode)
                io.setLiveUpdate(false)
            io.deleteChannel(toolbar.handle, toolbar.selectionKind, toolbar.selection, toolbar.selectionIdentifier, true)
        }
    }
    KivoButton {
        objectName: "updatePositionButton"
        width: 45
        height: toolbar.height
        visible: toolbar.isPosition && isConnection
        iconSource: "../res/icons/update-position.png"
        description: qsTrId("gui.update_position.button_tooltip")
        disabled: toolbar.updateIssues !== 0
        whyDisabled: {
            var id = texts.updatePositionIssue(toolbar.updateIssues)
            return id === "" ? "" : qsTrId(id)
        }
        onCustomClicked: if (liveEditMode) io.updatePosition(toolbar.handle, toolbar.selection)
    }
}
