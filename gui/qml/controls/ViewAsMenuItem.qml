import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// "View as <level>": offered only up to the user's highest access level.
MenuItem {
    id: item
    property int accessLevel: 0
    readonly property bool allowed: globalState.highestAccessLevel >= accessLevel

    checkable: true
    checked: globalState.accessLevel === accessLevel
    text: qsTrId("gui.menu.view_as").arg(EnumerationToString.accessLevelToString(accessLevel))
    font: Styles.body.font
    visible: allowed
    enabled: allowed
    height: allowed ? implicitHeight : 0
    onTriggered: if (allowed) io.setTemporaryAccessLevel(accessLevel)

    indicator: Rectangle {
        x: item.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        border.color: Colours.checkbox.border
        color: "white"
        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 2
            color: Colours.checkbox.checkmark
            visible: globalState.accessLevel === item.accessLevel
        }
    }
}
