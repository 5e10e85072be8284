import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// One of the home page's name fields (the system's or the program's): the
// parameter's name as heading and its value in a text field. An edit
// first leaves live update (a keystroke is enough), then hands the new
// text to the parameter view controller.
Column {
    id: nameField

    // A tree-node wrapper: name, displayvalue, placeholdervalue, dirty, treeuid.
    property var param: null
    property alias enabled: field.enabled
    readonly property alias field: field

    spacing: 0

    function leaveLiveUpdate() {
        if (typeof liveEditMode !== "undefined" && liveEditMode)
            io.setLiveUpdate(false)
    }

    HomePageHeaderItem {
        width: parent.width
        text: nameField.param ? nameField.param.name : qsTrId("gui.general.unknown")
    }
    Rectangle {
        width: parent.width
        height: 35
        color: nameField.param && nameField.param.dirty ? Colours.params.bgDirty : Colours.params.bgNormal
        TextField {
            id: field
            objectName: "homeNameField"
            anchors.fill: parent
            leftPadding: 5
            background: Item {}
            font: Styles.body.font
            color: Colours.params.textValue
            text: nameField.param ? nameField.param.displayvalue : ""
            placeholderText: nameField.param ? nameField.param.placeholdervalue : ""
            placeholderTextColor: Colours.params.placeholderText
            selectByMouse: true
            // The longest text the chair stores in such a field.
            maximumLength: 56
            Keys.onPressed: nameField.leaveLiveUpdate()
            onEditingFinished: {
                if (!nameField.param || text === nameField.param.displayvalue)
                    return
                nameField.leaveLiveUpdate()
                if (typeof parameterController !== "undefined" && parameterController)
                    parameterController.setValue(nameField.param.treeuid, text)
            }
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Colours.params.textFieldBorder
    }
}
