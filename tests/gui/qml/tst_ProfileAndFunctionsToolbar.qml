import QtQuick 2.15
import QtTest 1.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import "qrc:/gui/docwindow"

// The profiles-and-functions toolbar over a scripted second menu and
// controller: where the selection goes after a delete, the new profile's
// offset, and the reasons of disabled buttons.
Item {
    id: scene
    width: 600
    height: 100

    property int documentHandle: 7
    property bool liveEditMode: false
    property bool supportsFunctionModification: true
    property bool supportsProfileModification: true
    property bool supportsFlexibleNavigation: false
    property bool isFYX6xxModulePresent: false

    readonly property int p: CommonDefs.TreeNodeDisplayType_Profile
    readonly property int f: CommonDefs.TreeNodeDisplayType_Function

    // Rows as uids 100 + index with their display types.
    QtObject {
        id: secondMenu
        property var types: []
        property int currentSelectionUID: 0
        readonly property int currentUID: currentSelectionUID
        property int changeIndexWhenItemAdded: 0
        readonly property QtObject rows: QtObject { property int count: secondMenu.types.length }
        function uidAt(i) { return i >= 0 && i < types.length ? 100 + i : 0 }
        function rowOf(uid) { return uid - 100 < types.length ? uid - 100 : -1 }
        function displayTypeAt(i) { return i >= 0 && i < types.length ? types[i] : -1 }
        function select(uid) { currentSelectionUID = uid }
    }

    Component {
        id: transactionComponent
        QtObject {
            property int issueBits: 0
            property var executed: null
            function issues() { return issueBits }
            function isSupported() { return issueBits === 0 }
            function execute(data) { executed = data === undefined ? [] : data; scene.executions += 1 }
        }
    }
    property int executions: 0
    property int deleteIssues: 0

    QtObject {
        id: parameterController
        property var attendant: []
        function make(bits) { return transactionComponent.createObject(null, { issueBits: bits }) }
        function createAddProfile(uid) { return make(0) }
        function createAddFunction(uid, purpose) { return make(0) }
        function createDuplicateFunction(uid) { return make(0) }
        function createDeleteFunctionOrProfile(uid) { return make(scene.deleteIssues) }
        function createFunctionFromTemplate(uid) { return make(0) }
        function isPartOfAttendantProfile(uid) { return attendant.indexOf(uid) >= 0 }
        function getNewFunctionDataObject(purpose, uid) { return null }
    }

    Component {
        id: toolbarComponent
        SecondMenuToolbarProfileAndFunctions { height: 47 }
    }

    TestCase {
        name: "ProfileAndFunctionsToolbar"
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
        function init() {
            globalState.accessLevel = 16
            scene.executions = 0
            scene.deleteIssues = 0
            parameterController.attendant = []
            secondMenu.changeIndexWhenItemAdded = 0
        }

        function test_deleteMovesTheSelection_data() {
            return [
                { tag: "the last function of a profile: the profile above", types: [p, f, p, f], selected: 3, then: 2 },
                { tag: "a middle function: the next one", types: [p, f, f, f, p], selected: 2, then: 3 },
            ]
        }
        function test_deleteMovesTheSelection(data) {
            secondMenu.types = data.types
            secondMenu.currentSelectionUID = 100 + data.selected
            var toolbar = createTemporaryObject(toolbarComponent, scene)
            mouseClick(findByName(toolbar, "deleteButton"))
            compare(scene.executions, 1)
            compare(secondMenu.currentSelectionUID, 100 + data.then)
        }

        function test_deleteWithIssuesExplainsAndDoesNothing() {
            secondMenu.types = [p, f]
            secondMenu.currentSelectionUID = 100
            scene.deleteIssues = Enums.NavOperationIssues_PROFILE_NOT_EMPTY
            var button = findByName(createTemporaryObject(toolbarComponent, scene), "deleteButton")
            verify(button.disabled)
            compare(button.whyDisabled, qsTrId("gui.error.functionsandprofiles.operation.profile_not_empty"))
            mouseClick(button)
            compare(scene.executions, 0)
            compare(secondMenu.currentSelectionUID, 100)
        }

        function test_belowDealerNothingIsAdded() {
            globalState.accessLevel = 8
            secondMenu.types = [p, f]
            secondMenu.currentSelectionUID = 101
            var toolbar = createTemporaryObject(toolbarComponent, scene)
            var profile = findByName(toolbar, "newProfileButton")
            verify(profile.disabled)
            compare(profile.whyDisabled, qsTrId("gui.InsufficientPrivilege"))
            verify(findByName(toolbar, "newFunctionButton").disabled)
        }

        function test_newProfileGoesBeforeTheNextProfile() {
            secondMenu.types = [p, f, f, p, f]
            secondMenu.currentSelectionUID = 101
            var toolbar = createTemporaryObject(toolbarComponent, scene)
            mouseClick(findByName(toolbar, "newProfileButton"))
            compare(scene.executions, 1)
            compare(secondMenu.changeIndexWhenItemAdded, 2)
        }

        function test_newProfileFromTheAttendantProfileGoesBeforeIt() {
            secondMenu.types = [p, f, p, f]
            parameterController.attendant = [102, 103]
            secondMenu.currentSelectionUID = 103
            var toolbar = createTemporaryObject(toolbarComponent, scene)
            mouseClick(findByName(toolbar, "newProfileButton"))
            compare(secondMenu.changeIndexWhenItemAdded, -2)
        }
    }
}
