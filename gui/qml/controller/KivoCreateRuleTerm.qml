import QtQuick 2.15
import hvr.Enums 1.0
import "."
import "../controls"

// The row in which the user composes a new term of a rule cell: the cell's
// new-term lists (rowProperties.newRuleTerm...), an accept icon once an
// output is chosen and a cancel icon. Choices, accept and cancel go to the
// controller as rule-term edits.
Rectangle {
    id: creator

    property var rowProperties: ({})

    readonly property int treeUid: rowProperties && rowProperties.treeUID !== undefined ? rowProperties.treeUID : -1
    function listOf(name) { return rowProperties && rowProperties[name] ? rowProperties[name] : [] }
    function indexOf(name) {
        return rowProperties && rowProperties[name] !== undefined && rowProperties[name] !== null ? rowProperties[name] : -1
    }
    readonly property int condition1Index: indexOf("newRuleTermCondList1CurrentIndex")
    readonly property int output1Index: indexOf("newRuleTermOutputList1CurrentIndex")
    readonly property int output2Index: indexOf("newRuleTermOutputList2CurrentIndex")
    readonly property int output3Index: indexOf("newRuleTermOutputList3CurrentIndex")
    readonly property bool conditionShown: condition1Index !== -1
    readonly property bool twoLine: width < 1240 && conditionShown
    readonly property real comboWidth: Math.min(200, 0.22 * width)
    readonly property bool canAccept: output1Index >= 0 && output2Index !== -2 && output3Index !== -2

    function choose(list, entry) {
        if (treeUid === -1)
            return
        parameterController.setNewRuleTermListValue(treeUid, list, entry)
    }

    implicitWidth: 1240
    height: twoLine ? 76 : 36
    color: Colours.ruleTerm.bgNewRuleTerm

    RuleTermArea {
        id: conditions
        objectName: "newRuleTermConditions"
        x: 10
        y: 3
        visible: creator.conditionShown
        width: creator.conditionShown ? Math.min(430, implicitWidth) : 0
        comboWidth: creator.comboWidth
        comboBgColor: Colours.params.bgNormal
        entries: [{ list: Enums.RuleCellList_CONDITION_LIST1, texts: creator.listOf("newRuleTermCondList1"), index: creator.condition1Index },
                  { list: Enums.RuleCellList_CONDITION_LIST2, texts: creator.listOf("newRuleTermCondList2"),
                    index: creator.indexOf("newRuleTermCondList2CurrentIndex") }]
        onChosen: creator.choose(list, entry)
    }

    Row {
        x: creator.twoLine || !creator.conditionShown ? 10 : conditions.x + conditions.width + 10
        y: creator.twoLine ? 40 : 3
        spacing: 8
        Image {
            objectName: "newRuleTermAssignment"
            anchors.verticalCenter: parent.verticalCenter
            source: creator.output1Index >= 0 ? "../res/icons/icon-assignment-single-pc.png"
                                              : "../res/icons/icon-assignment-none-pc.png"
        }
        RuleTermArea {
            objectName: "newRuleTermOutputs"
            comboWidth: creator.comboWidth
            comboBgColor: Colours.params.bgNormal
            entries: [{ list: Enums.RuleCellList_OUTPUT_LIST1, texts: creator.listOf("newRuleTermOutputList1"), index: creator.output1Index },
                      { list: Enums.RuleCellList_OUTPUT_LIST2, texts: creator.listOf("newRuleTermOutputList2"), index: creator.output2Index },
                      { list: Enums.RuleCellList_OUTPUT_LIST3, texts: creator.listOf("newRuleTermOutputList3"), index: creator.output3Index }]
            // The first output asks for an action until one is chosen.
            unsetText: function (entry) {
                if (entry.index === -2)
                    return qsTrId("gui.enum.unset_invalid_value")
                if (entry.list === Enums.RuleCellList_OUTPUT_LIST1 && entry.index < 0)
                    return qsTrId("gui.controlinput.select_action")
                return ""
            }
            valueSet: function (entry) { return entry.list !== Enums.RuleCellList_OUTPUT_LIST1 || entry.index >= 0 }
            onChosen: creator.choose(list, entry)
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Image {
            id: accept
            objectName: "newRuleTermAccept"
            enabled: creator.canAccept
            source: !enabled ? "../res/icons/btn-tick-disabled.png"
                  : acceptArea.containsMouse ? "../res/icons/btn-tick-hover.png" : "../res/icons/btn-tick-normal.png"
            MouseArea {
                id: acceptArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: if (creator.treeUid !== -1) parameterController.addRuleTerm(creator.treeUid)
            }
        }
        Image {
            id: cancel
            objectName: "newRuleTermCancel"
            source: !enabled ? "../res/icons/btn-cross-disabled.png"
                  : cancelArea.containsMouse ? "../res/icons/btn-cross-hover.png" : "../res/icons/btn-cross-normal.png"
            MouseArea {
                id: cancelArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: if (creator.treeUid !== -1) parameterController.setAddRuleVisibility(creator.treeUid, false)
            }
        }
    }
}
