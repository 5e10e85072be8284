import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import "."
import "../controls"

// The left panel's list of the program's top menu entries. The selected
// entry's uid (selectedUID) drives the second menu.
Item {
    id: menu
    objectName: "parameterTreeMenu"

    property bool filterIsActive: false
    property int selectedUID: 0
    property var menuModel: null

    function refresh() {
        menuModel = parameterController.getMenuModel()
    }
    Connections {
        target: parameterController
        function onControllerRefreshed() { menu.refresh() }
    }

    ListView {
        id: list
        objectName: "menuList"
        anchors.fill: parent
        clip: true
        model: menu.menuModel
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: Rectangle {
            id: row
            objectName: "menuRow_" + treeuid
            width: ListView.view.width
            height: 45
            readonly property bool selected: !!iscurrentlyselected
            readonly property bool isCustom: treedisplaytype === CommonDefs.TreeNodeDisplayType_CustomType
            readonly property string errorText: io.toValidationErrorStr(validationstatus)
            color: selected || hover.containsMouse ? "#CFE9E8" : "#F2F2F2"
            opacity: menu.filterIsActive && searchresult === 0 ? 0.4 : 1

            onSelectedChanged: if (selected) menu.selectedUID = treeuid
            Component.onCompleted: if (selected) menu.selectedUID = treeuid

            Image {
                id: icon
                x: 15
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                source: iconsource ? "../res/icons/" + iconsource + ".png" : ""
            }
            Text {
                anchors.left: icon.right
                anchors.leftMargin: 10
                anchors.right: errorIcon.left
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Styles.body.font.pixelSize
                font.bold: row.selected
                color: Colours.mainToolbar.text
            }
            Image {
                id: errorIcon
                objectName: "menuRowError"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                visible: source != ""
                source: row.isCustom ? ""
                        : !valid ? "../res/icons/i-param-error.png"
                        : (validchildren & (Enums.InheritedState_Child | Enums.InheritedState_GrandchildOrDeeper))
                          ? "../res/icons/i-param-error-ptr.png" : ""
            }
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton
                onClicked: parameterController.setCurrentSelection(menu.menuModel, treeuid)
            }
            ToolTip {
                objectName: "menuRowTip"
                visible: hover.containsMouse && row.errorText !== ""
                text: row.errorText
                delay: 250
                timeout: 10000
                width: 300
            }
        }
    }
}
