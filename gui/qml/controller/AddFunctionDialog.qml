import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import "."
import "../controls"
import "../dialogs"

// Names a new user function and picks its user input, or a template to
// copy it from (the template tab only when the program has templates).
// Create hands (name, templated, input) to acceptedCallback; Cancel calls
// nothing. Names are shown as plain text.
KivoDialog {
    id: dialog

    property var newFunctionData: null
    property int purpose: Enums.Purpose_Unknown
    property var acceptedCallback: null
    property string templateFunctionNameDefault: ""

    readonly property var userInputModel: newFunctionData ? newFunctionData.userInputModel : null
    readonly property var templateModel: newFunctionData ? newFunctionData.templateModel : null
    readonly property bool hasTemplates: templateModel !== null && templateModel !== undefined
    readonly property bool onTemplatePage: hasTemplates && pages.currentIndex === 1
    readonly property string defaultFunctionName: purpose === Enums.Purpose_Drive ? qsTrId("KivoCommon.functionName.default.drive")
                                                : purpose === Enums.Purpose_Actuators ? qsTrId("KivoCommon.functionName.default.seating")
                                                : purpose === Enums.Purpose_MouseMover ? qsTrId("KivoCommon.functionName.default.mousemover")
                                                : purpose === Enums.Purpose_Utility ? qsTrId("KivoCommon.functionName.default.utility")
                                                : purpose === Enums.Purpose_SwitchControl ? qsTrId("KivoCommon.functionName.default.switchcontrol")
                                                : ""

    function roleValue(model, row) {
        if (!model || row < 0 || row >= model.rowCount())
            return undefined
        return model.data(model.index(row, 0), Qt.UserRole)
    }
    function roleText(model, row) {
        if (!model || row < 0 || row >= model.rowCount())
            return ""
        var t = model.data(model.index(row, 0), Qt.DisplayRole)
        return t === undefined || t === null ? "" : String(t)
    }
    function create() {
        var templated = onTemplatePage
        var input = templated ? roleValue(templateModel, templateList.currentIndex)
                              : roleValue(userInputModel, inputList.currentIndex)
        if (acceptedCallback)
            acceptedCallback(nameField.text === "" ? "" : nameField.text, templated, input)
    }

    title: purpose === Enums.Purpose_Drive ? qsTrId("gui.dialog.new_drive_function.title")
         : purpose === Enums.Purpose_Actuators ? qsTrId("gui.dialog.new_seating_function.title")
         : purpose === Enums.Purpose_MouseMover ? qsTrId("gui.dialog.new_mousemover_function.title")
         : purpose === Enums.Purpose_Utility ? qsTrId("gui.dialog.new_utility_function.title")
         : purpose === Enums.Purpose_SwitchControl ? qsTrId("gui.dialog.new_switchcontrol_function.title")
         : ""
    icon: purpose === Enums.Purpose_Drive ? "../res/icons/add-function-drive.png"
        : purpose === Enums.Purpose_Actuators ? "../res/icons/add-function-seating.png"
        : purpose === Enums.Purpose_MouseMover ? "../res/icons/add-function-mousemover.png"
        : purpose === Enums.Purpose_Utility ? "../res/icons/add-function-utility.png"
        : purpose === Enums.Purpose_SwitchControl ? "../res/icons/add-function-switch.png"
        : ""
    desiredWidth: 420
    buttons: [qsTrId("gui.button.create"), qsTrId("gui.button.cancel")]
    defaultButton: 0
    onAccept: if (index === 0) create()

    Column {
        width: parent.width

        Rectangle {
            width: parent.width
            height: 36
            color: Colours.addFunctionDialog.headerBkg
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    text: qsTrId("gui.dialog.addfunction.label.profile_name")
                    textFormat: Text.PlainText
                    font: Styles.body.font
                    color: Colours.addFunctionDialog.text
                }
                Text {
                    objectName: "addFunctionProfileName"
                    text: dialog.newFunctionData ? dialog.newFunctionData.profileName : ""
                    textFormat: Text.PlainText
                    font: Styles.bodybold.font
                    color: Colours.addFunctionDialog.text
                }
            }
        }

        Item {
            width: parent.width
            height: 50
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("gui.dialog.addfunction.label.function_name")
                textFormat: Text.PlainText
                font: Styles.body.font
                color: Colours.addFunctionDialog.text
            }
            KivoTextField {
                id: nameField
                objectName: "addFunctionName"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 200
                // The longest text blob the chair keeps.
                maximumLength: 56
                placeholderText: dialog.onTemplatePage ? dialog.templateFunctionNameDefault : dialog.defaultFunctionName
            }
        }

        TabBar {
            id: tabs
            objectName: "addFunctionTabs"
            width: parent.width
            visible: dialog.hasTemplates
            height: visible ? implicitHeight : 0
            currentIndex: pages.currentIndex
            background: Rectangle { color: Colours.addFunctionDialog.tabInactive }
            Repeater {
                model: [qsTrId("gui.dialog.addfunction.tab.new_function"), qsTrId("gui.dialog.addfunction.tab.from_template")]
                TabButton {
                    objectName: "addFunctionTab" + index
                    text: modelData
                    font: Styles.body.font
                    onClicked: pages.currentIndex = index
                    background: Rectangle {
                        color: tabs.currentIndex === index ? Colours.addFunctionDialog.tabActive
                                                           : Colours.addFunctionDialog.tabInactive
                    }
                }
            }
        }

        SwipeView {
            id: pages
            objectName: "addFunctionPages"
            width: parent.width
            height: 250
            clip: true
            interactive: dialog.hasTemplates

            AddFunctionList {
                id: inputList
                objectName: "addFunctionInputs"
                heading: qsTrId("gui.dialog.addfunction.heading.select_user_input")
                model: dialog.userInputModel
            }
            AddFunctionList {
                id: templateList
                objectName: "addFunctionTemplates"
                heading: qsTrId("gui.dialog.addfunction.heading.select_template")
                model: dialog.hasTemplates ? dialog.templateModel : null
                onCurrentIndexChanged: dialog.templateFunctionNameDefault = dialog.roleText(dialog.templateModel, currentIndex)
            }
        }
    }
}
