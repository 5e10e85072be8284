import QtQuick 2.15
import "."
import "../controls"

// The choice editor of a parameter row: the parameter's enum model in a
// combo box; choosing an item sends its value.
Item {
    id: editor
    objectName: "enumEditor"

    property var row: null
    signal parameterChanged()

    readonly property int preferredWidth: combo.uncroppedComboBoxWidth
    readonly property var choices: row && row.treeUID !== 0 ? parameterController.enumModel(row.treeUID) : null

    KivoComboBox {
        id: combo
        objectName: "enumCombo"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: uncroppedComboBoxWidth
        model: editor.choices
        displayRole: Qt.DisplayRole
        valueRole: Qt.EditRole
        currentIndex: editor.row && editor.row.displayValue !== "" ? Number(editor.row.displayValue) : -1
        enabled: !!editor.row && !editor.row.readOnly
        onItemSelected: {
            parameterController.setValue(editor.row.treeUID, value)
            editor.parameterChanged()
        }
    }
}
