import QtQuick 2.15
import QtTest 1.15
import hvr.Enums 1.0
import "qrc:/gui/controller"

// The add-function and add-module dialogs: what Create hands on, with and
// without templates, and the module dialog's gated Create.
Item {
    id: scene
    width: 800
    height: 700

    Component {
        id: functionDialog
        AddFunctionDialog { anchors.fill: parent }
    }
    Component {
        id: moduleDialog
        AddModuleDialog { anchors.fill: parent }
    }

    TestCase {
        name: "AddDialogs"
        when: windowShown

        property var accepted: []
        function remember(name, templated, input) { accepted = accepted.concat([[name, templated, input]]) }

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
        function functionData(withTemplates) {
            return { profileName: "Profile one",
                     userInputModel: probe.itemModel([{ text: "Occupant remote", value: 1 }, { text: "Head array", value: 4 }]),
                     templateModel: withTemplates ? probe.itemModel([{ text: "Template drive", value: 52 }]) : null }
        }
        function init() { accepted = []; probe.takeTaskNames() }

        function test_createHandsOnNameAndInput_data() {
            return [
                { tag: "named, second input", templates: false, name: "Indoor", row: 1, expected: ["Indoor", false, 4] },
                { tag: "empty name, first input", templates: false, name: "", row: -1, expected: ["", false, 1] },
            ]
        }
        function test_createHandsOnNameAndInput(data) {
            var dialog = createTemporaryObject(functionDialog, scene, { newFunctionData: functionData(data.templates),
                                                                       purpose: Enums.Purpose_Drive,
                                                                       acceptedCallback: remember })
            verify(dialog)
            compare(findByName(dialog, "addFunctionTabs").visible, false, "no templates, no tabs")
            compare(findByName(dialog, "addFunctionPages").interactive, false)
            compare(findByName(dialog, "addFunctionName").placeholderText, qsTrId("KivoCommon.functionName.default.drive"))
            compare(findByName(dialog, "addFunctionProfileName").text, "Profile one")
            findByName(dialog, "addFunctionName").text = data.name
            if (data.row >= 0)
                findByName(dialog, "addFunctionInputs").currentIndex = data.row
            dialog.acceptWrapper(0)
            compare(accepted, [data.expected])
        }

        function test_theTemplatePageHandsOnTheTemplate() {
            var dialog = createTemporaryObject(functionDialog, scene, { newFunctionData: functionData(true),
                                                                       purpose: Enums.Purpose_Drive,
                                                                       acceptedCallback: remember })
            verify(findByName(dialog, "addFunctionTabs").visible)
            compare(dialog.title, qsTrId("gui.dialog.new_drive_function.title"))
            mouseClick(findByName(dialog, "addFunctionTab1"))
            tryCompare(findByName(dialog, "addFunctionPages"), "currentIndex", 1)
            compare(findByName(dialog, "addFunctionName").placeholderText, "Template drive")
            dialog.acceptWrapper(0)
            compare(accepted, [["", true, 52]])
            dialog.acceptWrapper(1)
            compare(accepted.length, 1, "cancel calls nothing")
        }

        function test_theModuleDialogAddsOnlyAChosenModule_data() {
            return [
                { tag: "in live update", live: true, tasks: ["setLiveUpdate", "addChannel"] },
                { tag: "offline", live: false, tasks: ["addChannel"] },
            ]
        }
        function test_theModuleDialogAddsOnlyAChosenModule(data) {
            // The probe's model carries the module id and key in roles 257 and 258.
            var modules = probe.itemModel([{ text: "Power module A", section: 1105578, visible: 1 }])
            var dialog = createTemporaryObject(moduleDialog, scene, { sysHandle: 3, addableModuleModel: modules,
                                                                     inLiveEdit: data.live, updateSelection: true })
            var create = findByName(dialog, "addModuleCreate")
            verify(create)
            // Button 0 on the right, as in every dialog.
            var cancel = findByName(dialog, "addModuleCancel")
            verify(create.mapToItem(dialog, 0, 0).x > cancel.mapToItem(dialog, 0, 0).x)
            compare(create.enabled, false, "nothing chosen yet")
            dialog.acceptWrapper(0)
            compare(dialog.acceptEventAccepted, false, "Enter without a module keeps the dialog")
            compare(probe.takeTaskNames(), [])
            dialog.acceptEventAccepted = true
            var row = findByName(dialog, "choiceRow0")
            verify(row)
            mouseClick(row)
            compare(create.enabled, true)
            mouseClick(create)
            compare(probe.takeTaskNames(), data.tasks)
        }
    }
}
