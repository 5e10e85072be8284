import QtQuick 2.15
import hvr.Enums 1.0
import "."

// The expand arrow of an advanced-settings parameter: shows or hides its
// child rows.
Item {
    id: editor
    objectName: "advancedEditor"

    property var row: null
    signal parameterChanged()

    readonly property int preferredWidth: 80
    readonly property bool expanded: !!row && row.displayValue === "true"
    // The row itself or one of its direct children is invalid.
    readonly property bool hasError: !!row && (!row.isValid
                                                || (row.role("validchildren", 0) & Enums.InheritedState_Child) !== 0)

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Image {
            objectName: "advancedError"
            anchors.verticalCenter: parent.verticalCenter
            visible: editor.hasError
            width: 18
            height: 18
            source: "../res/icons/i-param-error-ptr.png"
        }
        Image {
            objectName: "advancedArrow"
            anchors.verticalCenter: parent.verticalCenter
            source: hover.containsMouse ? "../res/icons/i-param-advanced-hover.png" : "../res/icons/i-param-advanced.png"
            rotation: editor.expanded ? 90 : 0
            Behavior on rotation { NumberAnimation { duration: 100 } }
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    parameterController.setValue(editor.row.treeUID, !editor.expanded)
                    editor.parameterChanged()
                }
            }
        }
    }
}
