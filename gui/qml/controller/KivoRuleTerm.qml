import QtQuick 2.15
import hvr.Enums 1.0
import "."
import "../controls"

// One existing term of a rule cell: its condition combo boxes, the
// assignment icon and its output combo boxes, and a delete icon while the
// pointer is over an editable row. Every choice goes to the controller as a
// rule-term edit; the row shows the cell's new terms once the cell applied
// it. The parameter row creates one per row of the cell's rule-terms model
// and sets the term's roles below.
Rectangle {
    id: term

    property var rowProperties: ({})
    property int myIndex: 0
    property bool updated: false
    // The term's roles (ParameterRuleTermsModel).
    property var conditionList1: []
    property int conditionList1Index: -1
    property var conditionList2: []
    property int conditionList2Index: -1
    property var outputList1: []
    property int outputList1Index: -1
    property var outputList2: []
    property int outputList2Index: -1
    property var outputList3: []
    property int outputList3Index: -1
    property bool isRestricted: false
    property bool isHidden: false
    property bool isReadOnly: false

    readonly property int treeUid: rowProperties && rowProperties.treeUID !== undefined ? rowProperties.treeUID : -1
    readonly property bool cellRestricted: !!(rowProperties && rowProperties.ruleCellIsRestricted)
    readonly property bool cellReadOnly: !!(rowProperties && rowProperties.readOnly)
    readonly property bool isRuleTermEditable: !isRestricted && !isReadOnly && !isHidden && !cellRestricted
                                               && !cellReadOnly && !!(rowProperties && rowProperties.isEditable)
    readonly property int userLevel: typeof globalState !== "undefined" && globalState ? globalState.accessLevel : 0
    readonly property bool conditionShown: conditionList1Index !== -1
    readonly property bool twoLine: width < 1240 && conditionShown
    readonly property real comboWidth: Math.min(200, 0.22 * width)

    function choose(list, entry) {
        if (treeUid === -1)
            return
        parameterController.setRuleTermListValue(treeUid, list, myIndex, entry)
    }

    visible: userLevel >= Enums.AccessLevel_HVREngineering || !isHidden
    implicitWidth: 1240
    height: visible ? (twoLine ? 76 : 36) : 0
    color: Colours.params.bgNormal

    // A new or changed term fades from the new-term colour.
    ColorAnimation on color {
        id: fade
        running: false
        from: Colours.ruleTerm.bgNewRuleTerm
        to: Colours.params.bgNormal
        duration: 2500
        easing.type: Easing.OutQuart
    }
    onUpdatedChanged: if (updated) fade.restart()
    Component.onCompleted: if (updated) fade.restart()

    HoverHandler { id: rowHover }

    RuleTermArea {
        id: conditions
        objectName: "ruleTermConditions"
        x: 10
        y: 3
        visible: term.conditionShown
        width: term.conditionShown ? Math.min(430, implicitWidth) : 0
        comboWidth: term.comboWidth
        editable: term.isRuleTermEditable
        entries: [{ list: Enums.RuleCellList_CONDITION_LIST1, texts: term.conditionList1, index: term.conditionList1Index },
                  { list: Enums.RuleCellList_CONDITION_LIST2, texts: term.conditionList2, index: term.conditionList2Index }]
        onChosen: term.choose(list, entry)
    }

    Row {
        id: outputs
        x: term.twoLine || !term.conditionShown ? 10 : conditions.x + conditions.width + 10
        y: term.twoLine ? 40 : 3
        spacing: 8
        Image {
            objectName: "ruleTermAssignment"
            anchors.verticalCenter: parent.verticalCenter
            source: term.cellRestricted ? "../res/icons/icon-rule-restrict-pc.png"
                  : term.cellReadOnly ? "../res/icons/icon-assignment-single-noedit-pc.png"
                  : "../res/icons/icon-assignment-single-pc.png"
        }
        RuleTermArea {
            objectName: "ruleTermOutputs"
            comboWidth: term.comboWidth
            editable: term.isRuleTermEditable
            entries: [{ list: Enums.RuleCellList_OUTPUT_LIST1, texts: term.outputList1, index: term.outputList1Index },
                      { list: Enums.RuleCellList_OUTPUT_LIST2, texts: term.outputList2, index: term.outputList2Index },
                      { list: Enums.RuleCellList_OUTPUT_LIST3, texts: term.outputList3, index: term.outputList3Index }]
            onChosen: term.choose(list, entry)
        }
    }

    Image {
        id: deleteIcon
        objectName: "ruleTermDelete"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: term.isRuleTermEditable && enabled && (rowHover.hovered || deleteArea.containsMouse)
        source: deleteArea.containsMouse ? "../res/icons/btn-cross-hover.png" : "../res/icons/btn-cross-normal.png"
        MouseArea {
            id: deleteArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                if (term.treeUid === -1)
                    return
                // One click deletes one term.
                deleteIcon.enabled = false
                parameterController.deleteRuleTerm(term.treeUid, term.myIndex)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Colours.params.lnNormal
    }
}
