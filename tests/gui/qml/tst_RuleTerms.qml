import QtQuick 2.15
import QtTest 1.15
import hvr.Enums 1.0
import "qrc:/gui/controller"

// The rule-term rows as a rule cell's parameter row shows them: which combo
// boxes a term shows, when it may be edited, what each gesture sends to the
// controller, and the new-term row's accept rule and height.
Item {
    id: scene
    width: 1300
    height: 400

    // Records what the rows send.
    QtObject {
        id: parameterController
        property var calls: []
        function record(call) { calls = calls.concat([call]) }
        function setRuleTermListValue(uid, list, term, entry) { record(["choose", uid, list, term, entry]) }
        function setNewRuleTermListValue(uid, list, entry) { record(["chooseNew", uid, list, entry]) }
        function deleteRuleTerm(uid, term) { record(["delete", uid, term]) }
        function addRuleTerm(uid) { record(["add", uid]) }
        function setAddRuleVisibility(uid, visible) { record(["visibility", uid, visible]) }
    }

    property var cell: ({ treeUID: 77, ruleCellIsRestricted: false, readOnly: false, isEditable: true })

    KivoRuleTerm {
        id: term
        y: 0
        width: 1300
        rowProperties: scene.cell
        myIndex: 2
        conditionList1: ["Input one", "Input two"]
        conditionList1Index: 1
        outputList1: ["Drive", "Horn"]
        outputList1Index: 0
        outputList2: ["Fast", "Slow"]
        outputList2Index: -2
    }

    KivoCreateRuleTerm {
        id: creator
        y: 100
        width: 1300
        rowProperties: ({ treeUID: 77, newRuleTermCondList1: ["Input one"], newRuleTermCondList1CurrentIndex: -1,
                          newRuleTermOutputList1: ["Drive", "Horn"], newRuleTermOutputList1CurrentIndex: -3,
                          newRuleTermOutputList2CurrentIndex: -1, newRuleTermOutputList3CurrentIndex: -1 })
    }

    TestCase {
        name: "RuleTerms"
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
        function shownCombos(row) {
            var names = []
            for (var list = 0; list < 5; ++list) {
                var box = findByName(row, "ruleTermCombo" + list)
                if (box && box.visible)
                    names.push(list)
            }
            return names
        }

        function init() {
            parameterController.calls = []
            scene.cell = { treeUID: 77, ruleCellIsRestricted: false, readOnly: false, isEditable: true }
            term.isRestricted = false
            term.isReadOnly = false
            term.isHidden = false
            // A delete click disables the icon until the row is made again.
            findByName(term, "ruleTermDelete").enabled = true
        }

        function test_aTermShowsTheListsThatTakePart() {
            compare(shownCombos(term), [0, 2, 3], "condition 2 and output 3 take no part")
            mouseMove(term, term.width - 100, 18)
            wait(50)
            var shot = grabImage(scene)
            shot.save(screenshotDir + "/rule-term-rows.png")
            compare(shot.width, scene.width)
            var unset = findByName(term, "ruleTermCombo3")
            compare(unset.displayText, qsTrId("gui.enum.unset_invalid_value"))
            compare(findByName(term, "ruleTermCombo0").displayText, "Input two")
            compare(findByName(term, "ruleTermCombo0").width, 200)
        }

        function test_theRowStacksItsAreasWhenNarrow_data() {
            return [
                { tag: "wide with a condition", width: 1240, condition: 1, height: 36 },
                { tag: "narrow with a condition", width: 1239, condition: 1, height: 76 },
                { tag: "narrow without a condition", width: 1239, condition: -1, height: 36 },
            ]
        }
        function test_theRowStacksItsAreasWhenNarrow(data) {
            term.width = data.width
            term.conditionList1Index = data.condition
            compare(term.height, data.height)
            term.width = 1300
            term.conditionList1Index = 1
        }

        function test_editingFollowsTheTermAndTheCell_data() {
            return [
                { tag: "editable", cell: {}, flags: {}, editable: true },
                { tag: "restricted term", cell: {}, flags: { isRestricted: true }, editable: false },
                { tag: "read-only term", cell: {}, flags: { isReadOnly: true }, editable: false },
                { tag: "restricted cell", cell: { ruleCellIsRestricted: true }, flags: {}, editable: false },
                { tag: "read-only cell", cell: { readOnly: true }, flags: {}, editable: false },
                { tag: "row not editable", cell: { isEditable: false }, flags: {}, editable: false },
            ]
        }
        function test_editingFollowsTheTermAndTheCell(data) {
            var cell = { treeUID: 77, ruleCellIsRestricted: false, readOnly: false, isEditable: true }
            for (var k in data.cell)
                cell[k] = data.cell[k]
            scene.cell = cell
            for (var f in data.flags)
                term[f] = data.flags[f]
            compare(term.isRuleTermEditable, data.editable)
            compare(findByName(term, "ruleTermCombo2").enabled, data.editable)
            mouseMove(term, term.width - 100, 18)
            compare(findByName(term, "ruleTermDelete").visible, data.editable)
        }

        function test_choicesAndDeleteReachTheController() {
            var box = findByName(term, "ruleTermCombo2")
            box.activated(1)
            compare(parameterController.calls, [["choose", 77, Enums.RuleCellList_OUTPUT_LIST1, 2, 1]])
            mouseMove(term, term.width - 100, 18)
            var cross = findByName(term, "ruleTermDelete")
            tryCompare(cross, "visible", true)
            mouseClick(cross)
            mouseClick(cross)
            compare(parameterController.calls.length, 2, "a second click deletes nothing")
            compare(parameterController.calls[1], ["delete", 77, 2])
        }

        function test_anUnknownRowSendsNothing() {
            scene.cell = { ruleCellIsRestricted: false, readOnly: false, isEditable: true }
            findByName(term, "ruleTermCombo2").activated(1)
            compare(parameterController.calls, [])
        }

        function test_theNewTermIsAcceptedOnlyWithAnOutput() {
            var accept = findByName(creator, "newRuleTermAccept")
            var output = findByName(creator, "ruleTermCombo2")
            compare(accept.enabled, false)
            compare(output.displayText, qsTrId("gui.controlinput.select_action"))
            compare(output.valueSet, false)
            compare(findByName(creator, "newRuleTermAssignment").source.toString().indexOf("icon-assignment-none-pc") >= 0, true)
            mouseClick(accept)
            compare(parameterController.calls, [])

            output.activated(1)
            compare(parameterController.calls, [["chooseNew", 77, Enums.RuleCellList_OUTPUT_LIST1, 1]])
            var props = creator.rowProperties
            props.newRuleTermOutputList1CurrentIndex = 1
            creator.rowProperties = props
            compare(accept.enabled, true)
            mouseClick(accept)
            mouseClick(findByName(creator, "newRuleTermCancel"))
            compare(parameterController.calls.slice(1), [["add", 77], ["visibility", 77, false]])

            // An unset second output blocks the accept again.
            props.newRuleTermOutputList2CurrentIndex = -2
            creator.rowProperties = props
            compare(accept.enabled, false)
        }
    }
}
