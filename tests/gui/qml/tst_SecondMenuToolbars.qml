import QtQuick 2.15
import QtTest 1.15
import hvr.CommonDefs 1.0
import "qrc:/gui/docwindow"

// The modules and single-channel toolbars over a scripted controller: which
// buttons are disabled and why, and what a click asks of the bridge.
Item {
    id: scene
    width: 600
    height: 100

    property int documentHandle: 7
    property bool liveEditMode: false
    property bool isConnection: true

    // The selection and display types the toolbars read.
    QtObject {
        id: secondMenu
        property int currentSelectionUID: 40
        property var selected: []
        function select(uid) { selected = selected.concat([uid]) }
    }
    QtObject {
        id: navigation
        property int submenuUID: 40
    }
    QtObject {
        id: parameterController
        // Display type and identifier of each uid.
        property var nodes: ({})
        property var addIssues: ({})
        property var deleteIssues: 0
        property var updateIssues: 0
        // The checks answer by section; below OEM modules and motions need more.
        function canAddChannel(section, level, hasModules) {
            if (level < 32 && section !== CommonDefs.TreeNodeDisplayType_Position)
                return CommonDefs.AddRemoveIssues_INSUFFICIENT_PRIVILEGE
            return addIssues[section] || 0
        }
        function canDeleteChannel(section, uid, level, sortOrder) { return deleteIssues }
        function canUpdatePosition(uid) { return updateIssues }
        function data(uid, role, fallback) {
            var node = nodes[uid]
            return node && node[role] !== undefined ? node[role] : fallback
        }
    }

    Component {
        id: modulesComponent
        SecondMenuToolbarModules { height: 47 }
    }
    Component {
        id: channelComponent
        SecondMenuToolbarSingleChannel { height: 47 }
    }

    TestCase {
        name: "SecondMenuToolbars"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            var children = item.children !== undefined ? item.children : []
            for (var i = 0; i < children.length; ++i) {
                var found = findByName(children[i], name)
                if (found)
                    return found
            }
            return null
        }
        function show(kind) {
            parameterController.nodes = { 40: { treedisplaytype: kind, identifier: CommonDefs.MetaProfileId_Actuator_Positions,
                                                name: "Module B" } }
            var toolbar = createTemporaryObject(kind === CommonDefs.TreeNodeDisplayType_Module ? modulesComponent
                                                                                                : channelComponent, scene)
            verify(toolbar !== null)
            return toolbar
        }

        function init() {
            globalState.accessLevel = 16
            scene.liveEditMode = false
            parameterController.addIssues = {}
            parameterController.deleteIssues = 0
            parameterController.updateIssues = 0
            secondMenu.selected = []
            probe.takeTaskNames()
        }

        function test_dealersAddButtons_data() {
            return [
                { tag: "module", kind: CommonDefs.TreeNodeDisplayType_Module, button: "addModuleButton", disabled: true },
                { tag: "motion", kind: CommonDefs.TreeNodeDisplayType_Motion, button: "addChannelButton", disabled: true },
                { tag: "position", kind: CommonDefs.TreeNodeDisplayType_Position, button: "addChannelButton", disabled: false },
            ]
        }
        function test_dealersAddButtons(data) {
            var button = findByName(show(data.kind), data.button)
            compare(button.disabled, data.disabled)
            compare(button.whyDisabled, data.disabled ? qsTrId("gui.InsufficientPrivilege") : "")
        }

        function test_fullPositionsNameThePage() {
            var positions = {}
            positions[CommonDefs.TreeNodeDisplayType_Position] = CommonDefs.AddRemoveIssues_MAXIMUM_NUMBER_REACHED
            parameterController.addIssues = positions
            var button = findByName(show(CommonDefs.TreeNodeDisplayType_Position), "addChannelButton")
            verify(button.disabled)
            compare(button.whyDisabled, qsTrId("gui.add_remove.tooltip.reached_add_limit")
                    .arg(io.getNameOfMetaProfile(CommonDefs.MetaProfileId_Actuator_Positions)))
            compare(button.iconSource, "../res/icons/add-position.png")
        }

        function test_updatePosition_data() {
            return [
                { tag: "outside live edit", live: false, issues: 0, reason: "gui.update_position.error.not_in_live_update" },
                { tag: "a live-diagnostics session", live: true, issues: 256 | 2, reason: "gui.update_position.error.live_diag_active" },
                { tag: "possible", live: true, issues: 0, reason: "" },
            ]
        }
        function test_updatePosition(data) {
            scene.liveEditMode = data.live
            parameterController.updateIssues = data.issues
            var button = findByName(show(CommonDefs.TreeNodeDisplayType_Position), "updatePositionButton")
            verify(button.visible)
            compare(button.whyDisabled, data.reason === "" ? "" : qsTrId(data.reason))
            mouseClick(button)
            compare(probe.takeTaskNames(), data.reason === "" ? ["updatePosition"] : [])
        }

        function test_removingInLiveEditLeavesItFirst_data() {
            return [
                { tag: "module", kind: CommonDefs.TreeNodeDisplayType_Module, button: "removeModuleButton" },
                { tag: "motion", kind: CommonDefs.TreeNodeDisplayType_Motion, button: "removeChannelButton" },
            ]
        }
        function test_removingInLiveEditLeavesItFirst(data) {
            globalState.accessLevel = 32
            scene.liveEditMode = true
            mouseClick(findByName(show(data.kind), data.button))
            compare(probe.takeTaskNames(), ["setLiveUpdate", "deleteChannel"])
        }

        function test_aDeletedChannelPassesTheSelection() {
            show(CommonDefs.TreeNodeDisplayType_Motion)
            io.channelDeleted(41)
            compare(secondMenu.selected, [41])
        }
    }
}
