import QtQuick 2.15
import "."
import "../controls"

// One area of a rule-term row (its conditions or its outputs): a combo box
// per selection list that takes part in the term (current index not -1),
// with a grey " > " between two of them. Emits chosen(list, entry) for a
// choice; the row decides where it goes.
Row {
    id: area

    // [{ list: Enums.RuleCellList_..., texts: [...], index: n }], in order.
    property var entries: []
    property real comboWidth: 170
    property bool editable: true
    property color comboBgColor: Colours.params.transparent
    // The text of a combo box whose index is below 0, or "" for its entry.
    property var unsetText: function (entry) { return entry.index === -2 ? qsTrId("gui.enum.unset_invalid_value") : "" }
    // Whether a combo box shows a choice (else its text is greyed).
    property var valueSet: function (entry) { return true }

    signal chosen(int list, int entry)

    readonly property var shownEntries: {
        var shown = []
        for (var i = 0; i < entries.length; ++i)
            if (entries[i].index !== -1)
                shown.push(entries[i])
        return shown
    }

    spacing: 4

    Repeater {
        model: area.shownEntries
        Row {
            spacing: 4
            Text {
                visible: index > 0
                anchors.verticalCenter: parent.verticalCenter
                text: " > "
                textFormat: Text.PlainText
                font.pointSize: 16
                font.bold: true
                color: "grey"
            }
            KivoRuleTermComboBox {
                objectName: "ruleTermCombo" + modelData.list
                width: area.comboWidth
                enabled: area.editable
                bgColor: area.comboBgColor
                model: modelData.texts
                currentIndex: modelData.index >= 0 ? modelData.index : -1
                overrideText: area.unsetText(modelData)
                valueSet: area.valueSet(modelData)
                onActivated: area.chosen(modelData.list, index)
            }
        }
    }
}
