import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import KivoQmlTypes 1.0
import "."

// The main toolbar's buttons for the profiles-and-functions menu: new
// profile, new function (a pop-up of the five kinds), duplicate and delete.
// One transaction per button is prepared for the selected row; nothing
// changes until one is executed, and a fresh one is asked for on click.
Row {
    id: toolbar
    objectName: "profileAndFunctionsToolbar"

    readonly property int selection: secondMenu.currentSelectionUID
    readonly property int selectionIndex: secondMenu.rowOf(selection)
    readonly property bool selectionIsFunction: secondMenu.displayTypeAt(selectionIndex)
                                                === CommonDefs.TreeNodeDisplayType_Function
    readonly property bool belowDealer: globalState.accessLevel < Enums.AccessLevel_Dealer
    readonly property var purposes: [Enums.Purpose_Drive, Enums.Purpose_Actuators, Enums.Purpose_MouseMover,
                                     Enums.Purpose_Utility, Enums.Purpose_SwitchControl]
    property var addFunctionTransactions: []

    function release(transaction) {
        if (transaction)
            transaction.destroy()
    }
    function usable(transaction) {
        return transaction !== null && transaction !== undefined && transaction.isSupported()
    }
    function prepare() {
        var uid = selection
        var previous = [profileButton.transaction, duplicateButton.transaction, deleteButton.transaction]
                .concat(addFunctionTransactions)
        profileButton.transaction = parameterController.createAddProfile(uid)
        var adds = []
        for (var i = 0; i < purposes.length; ++i)
            adds.push(parameterController.createAddFunction(uid, purposes[i]))
        addFunctionTransactions = adds
        duplicateButton.transaction = parameterController.createDuplicateFunction(uid)
        deleteButton.transaction = parameterController.createDeleteFunctionOrProfile(uid)
        previous.forEach(release)
    }
    function recheck() {
        [profileButton, functionButton, duplicateButton, deleteButton].forEach(function (b) {
            b.transactionChangedHandler()
        })
        for (var i = 0; i < kindRepeater.count; ++i)
            kindRepeater.itemAt(i).transactionChangedHandler()
    }
    // Leaves live edit after a change was made in it.
    function execute(transaction, data) {
        if (data === undefined)
            transaction.execute()
        else
            transaction.execute(data)
        if (liveEditMode)
            io.setLiveUpdate(false)
    }

    // The offset from the selection to where a new profile will be listed.
    function newProfileOffset() {
        var at = selectionIndex
        var count = secondMenu.rows.count
        function isProfileRow(i) { return secondMenu.displayTypeAt(i) === CommonDefs.TreeNodeDisplayType_Profile }
        if (parameterController.isPartOfAttendantProfile(selection)) {
            var profile = at
            while (profile > 0 && !isProfileRow(profile))
                --profile
            return profile - at - 1
        }
        var skip = 0
        if (supportsFlexibleNavigation && isFYX6xxModulePresent) {
            var profilesAbove = 0
            for (var i = at; i >= 0; --i)
                if (isProfileRow(i))
                    ++profilesAbove
            // The new profile goes after the first two.
            skip = profilesAbove === 1 ? 1 : 0
        }
        for (var j = at + 1; j < count; ++j) {
            if (!isProfileRow(j))
                continue
            if (skip > 0) {
                --skip
                continue
            }
            return j - at
        }
        return count - at
    }
    // Where the selection goes after a delete (-1: stays).
    function selectAfterDelete(deletedIndex) {
        var types = []
        var attendant = []
        for (var i = 0; i < secondMenu.rows.count; ++i) {
            types.push(secondMenu.displayTypeAt(i))
            attendant.push(parameterController.isPartOfAttendantProfile(secondMenu.uidAt(i)))
        }
        var target = selectionRule.afterDelete(types, attendant, deletedIndex)
        if (target >= 0)
            secondMenu.select(secondMenu.uidAt(target))
    }

    function addFunction(purpose, nameId) {
        kindsPopup.close()
        var index = purposes.indexOf(purpose)
        var add = parameterController.createAddFunction(selection, purpose)
        var fromTemplate = purpose === Enums.Purpose_Drive ? parameterController.createFunctionFromTemplate(selection) : null
        var dialog = supportsFlexibleNavigation || purpose === Enums.Purpose_MouseMover
                || purpose === Enums.Purpose_Utility || purpose === Enums.Purpose_SwitchControl
        if (!dialog) {
            if (usable(add)) {
                secondMenu.changeIndexWhenItemAdded = 1
                execute(add, [qsTrId(nameId)])
            }
            release(fromTemplate)
            return
        }
        if (!usable(add) || (purpose === Enums.Purpose_Drive && !fromTemplate)) {
            release(add)
            release(fromTemplate)
            return
        }
        var data = parameterController.getNewFunctionDataObject(purpose, selection)
        lightbox.showItem("controller/AddFunctionDialog.qml", {
            newFunctionData: data, purpose: purpose,
            acceptedCallback: function (name, templated, input) {
                var chosen = templated && fromTemplate ? fromTemplate : add
                if (usable(chosen)) {
                    secondMenu.changeIndexWhenItemAdded = 1
                    toolbar.execute(chosen, [name, input])
                }
            }
        })
    }

    onSelectionChanged: prepare()
    Component.onCompleted: prepare()
    Connections {
        target: globalState
        ignoreUnknownSignals: true
        function onAccessLevelChanged() { toolbar.prepare() }
        function onStateChanged() { toolbar.recheck() }
    }
    Connections {
        target: io
        ignoreUnknownSignals: true
        function onTransactionsExecuted() { io.checkIfConfigOversized(documentHandle) }
    }

    ToolbarIssueTexts { id: issueTexts }
    NavigationSelection { id: selectionRule }

    UserFunctionTableButton {
        id: profileButton
        objectName: "newProfileButton"
        height: toolbar.height
        iconSource: "../res/icons/add-profile.png"
        description: supportsProfileModification ? qsTrId("gui.tooltip.new_profile")
                                                 : qsTrId("FunctionsAndProfiles.ProfileConstraintViolation")
        disabled: !supportsProfileModification || toolbar.belowDealer
        onCustomClicked: {
            var add = parameterController.createAddProfile(secondMenu.currentUID)
            if (!toolbar.usable(add)) {
                toolbar.release(add)
                return
            }
            secondMenu.changeIndexWhenItemAdded = toolbar.newProfileOffset()
            toolbar.execute(add)
        }
    }
    UserFunctionTableButton {
        id: functionButton
        objectName: "newFunctionButton"
        height: toolbar.height
        iconSource: "../res/icons/add-function-drive.png"
        description: qsTrId("gui.tooltip.new_function")
        disabled: !supportsFunctionModification || toolbar.belowDealer
        transactionChangedHandler: function () {
            whyDisabled = toolbar.belowDealer ? qsTrId("gui.InsufficientPrivilege") : ""
        }
        onCustomClicked: kindsPopup.opened ? kindsPopup.close() : kindsPopup.open()

        Popup {
            id: kindsPopup
            objectName: "newFunctionPopup"
            y: parent.height
            padding: 0
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            Column {
                Repeater {
                    id: kindRepeater
                    model: [
                        { icon: "add-function-drive", text: "gui.dialog.new_drive_function.title" },
                        { icon: "add-function-seating", text: "gui.dialog.new_seating_function.title" },
                        { icon: "add-function-mousemover", text: "gui.dialog.new_mousemover_function.title" },
                        { icon: "add-function-utility", text: "gui.dialog.new_utility_function.title" },
                        { icon: "add-function-switch", text: "gui.dialog.new_switchcontrol_function.title" },
                    ]
                    UserFunctionTableButton {
                        objectName: "newFunctionKind" + index
                        width: 260
                        height: 45
                        iconSource: "../res/icons/" + modelData.icon + ".png"
                        text: qsTrId(modelData.text)
                        transaction: toolbar.addFunctionTransactions[index] || null
                        disabled: !transaction || transaction.issues() !== 0
                        onCustomClicked: toolbar.addFunction(toolbar.purposes[index], modelData.text)
                    }
                }
            }
        }
    }
    UserFunctionTableButton {
        id: duplicateButton
        objectName: "duplicateButton"
        height: toolbar.height
        iconSource: "../res/icons/duplicate.png"
        disabled: !supportsFunctionModification || !toolbar.selectionIsFunction || toolbar.belowDealer
                  || !transaction || transaction.issues() !== 0
        description: disabled ? qsTrId("gui.tooltip.cannot_duplicate_profiles") : qsTrId("gui.tooltip.duplicate_function")
        onCustomClicked: {
            var duplicate = parameterController.createDuplicateFunction(secondMenu.currentUID)
            if (!toolbar.usable(duplicate)) {
                toolbar.release(duplicate)
                return
            }
            secondMenu.changeIndexWhenItemAdded = 1
            toolbar.execute(duplicate)
        }
    }
    UserFunctionTableButton {
        id: deleteButton
        objectName: "deleteButton"
        height: toolbar.height
        iconSource: "../res/icons/delete.png"
        description: qsTrId("gui.tooltip.delete_profile_function")
        disabled: !supportsFunctionModification || toolbar.belowDealer || !transaction || transaction.issues() !== 0
        // The reason always follows the transaction's issues.
        transactionChangedHandler: function () {
            whyDisabled = transaction ? getErrorMessage(transaction.issues()) : ""
        }
        onCustomClicked: {
            var remove = parameterController.createDeleteFunctionOrProfile(secondMenu.currentUID)
            if (!toolbar.usable(remove)) {
                toolbar.release(remove)
                return
            }
            var deletedIndex = toolbar.selectionIndex
            toolbar.execute(remove)
            toolbar.selectAfterDelete(deletedIndex)
        }
    }
}
