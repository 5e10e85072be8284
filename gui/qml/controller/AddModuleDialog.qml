import QtQuick 2.15
import hvr.Enums 1.0
import "."
import "../controls"
import "../dialogs"

// Adds a module to the chair's program: the addable modules in a list with
// nothing chosen at first; Create (only with a choice) leaves live update
// first when the chair is in it, then asks the engine to add the module.
KivoDialog {
    id: dialog

    property int sysHandle: 0
    property var addableModuleModel: null
    property bool inLiveEdit: false
    property bool updateSelection: false
    readonly property bool moduleChosen: modules.currentIndex >= 0

    function roleOf(role) {
        var m = addableModuleModel
        return m ? m.data(m.index(modules.currentIndex, 0), role) : undefined
    }
    function create() {
        var moduleId = roleOf(Enums.ChannelTypeRole)
        var moduleKey = roleOf(Enums.ModuleKeyRole)
        if (inLiveEdit)
            io.setLiveUpdate(false)
        io.addChannel(sysHandle, moduleId, moduleKey, updateSelection)
    }

    title: qsTrId("gui.menu.add.module")
    icon: "../res/icons/add-module.png"
    desiredWidth: 420
    buttons: [qsTrId("gui.button.create"), qsTrId("gui.button.cancel")]
    defaultButton: 0
    onAccept: {
        if (index !== 0)
            return
        if (!moduleChosen) {
            // Enter without a module chosen keeps the dialog open.
            acceptEventAccepted = false
            return
        }
        create()
    }

    AddFunctionList {
        id: modules
        objectName: "addModuleList"
        width: parent.width
        heading: qsTrId("gui.dialog.addmodule.heading.select_module")
        model: dialog.addableModuleModel
        selectFirst: false
    }

    buttonBar: Rectangle {
        objectName: "dialogButtonBar"
        implicitWidth: buttonRow.implicitWidth + 20
        height: 45
        color: Colours.dialog.buttonBg
        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            // Right to left by index, as in every dialog.
            layoutDirection: Qt.RightToLeft
            KivoButton {
                objectName: "addModuleCreate"
                text: qsTrId("gui.button.create")
                font: Styles.headline.font
                enabled: dialog.moduleChosen
                width: Math.max(50, implicitWidth)
                implicitHeight: 35
                onClicked: dialog.acceptWrapper(0)
            }
            KivoButton {
                objectName: "addModuleCancel"
                text: qsTrId("gui.button.cancel")
                width: Math.max(50, implicitWidth)
                implicitHeight: 35
                onClicked: dialog.acceptWrapper(1)
            }
        }
    }
}
