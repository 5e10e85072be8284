import QtQuick 2.15
import "."
import "../controls"

// The add-rule link of a rule cell: opens the new-rule-term row.
Item {
    id: editor
    objectName: "addRuleEditor"

    property var row: null
    signal parameterChanged()

    readonly property int preferredWidth: link.implicitWidth
    readonly property bool shown: !!row && !row.ruleCellIsRestricted && !row.readOnly && !row.isLocked

    Text {
        id: link
        objectName: "addRuleLink"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: editor.shown
        text: qsTrId("gui.controlinput.add_rule")
        font.pixelSize: 16
        font.underline: hover.containsMouse && !editor.row.isNewRuleTermVisible
        color: Colours.params.infoLocked
        opacity: editor.row && editor.row.isNewRuleTermVisible ? 0.5 : (editor.row && editor.row.hovered ? 1 : 0)
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                parameterController.setAddRuleVisibility(editor.row.treeUID, true)
                editor.parameterChanged()
            }
        }
    }
}
