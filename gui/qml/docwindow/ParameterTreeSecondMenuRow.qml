import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import "."
import "../controls"

// One row of the second menu. A profile row of the functions menu is drawn
// as a header. A press held for 350 ms on a user function lifts its content
// for dragging; each half of a row is a drop target.
Item {
    id: row
    objectName: "secondMenuRow_" + treeuid

    property var menu: null
    readonly property int viewIndex: DelegateModel.itemsIndex
    readonly property bool selected: menu && treeuid === menu.currentSelectionUID
    readonly property bool isProfileHeader: menu && menu.metaProfileId === CommonDefs.MetaProfileId_Custom_Functions
                                            && treedisplaytype === CommonDefs.TreeNodeDisplayType_Profile
    readonly property bool isFunction: treedisplaytype === CommonDefs.TreeNodeDisplayType_Function
    readonly property bool isLast: menu && viewIndex === menu.rows.count - 1
    readonly property bool dragged: menu && menu.dragItem === row
    readonly property string errorText: io.toValidationErrorStr(validationstatus)
    property bool forceToFunction: isFunction && parameterController.hasForceToFunctionRuleForThisFunction(treeuid)
    property int indexBeforeDrag: -1

    height: menu.rowNormalHeight + (isProfileHeader ? 20 : 0) + (isLast ? 25 : 0)
    z: dragged ? 10 : 0

    onSelectedChanged: if (selected) menu.followSelection()
    Component.onCompleted: if (selected) menu.followSelection()

    Connections {
        target: io
        ignoreUnknownSignals: true
        function onTransactionsExecuted() {
            row.forceToFunction = row.isFunction && parameterController.hasForceToFunctionRuleForThisFunction(treeuid)
        }
    }

    function release() {
        if (!dragged)
            return
        content.Drag.drop()
        menu.draggedContentY = 0
        menu.finishDrag(indexBeforeDrag)
        indexBeforeDrag = -1
        if (menu.dragRefusal !== "")
            refusalTip.open()
    }

    Rectangle {
        id: content
        objectName: "secondMenuRowContent"
        width: row.width
        height: menu.rowNormalHeight + (row.isProfileHeader ? 20 : 0)
        color: row.selected ? Colours.secondMenu.itemSelected
              : (mouse.containsMouse || row.dragged) ? Colours.secondMenu.itemHovered
              : Colours.secondMenu.itemUnselected
        opacity: menu.filterIsActive
                 && !(searchresult & (Enums.InheritedState_Child | Enums.InheritedState_GrandchildOrDeeper)) ? 0.4 : 1

        Drag.active: row.dragged
        Drag.keys: [menu.dragKey]
        Drag.source: row
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        // In the list's content coordinates, before and after it floats.
        onYChanged: if (row.dragged) menu.draggedContentY = mapToItem(row.parent, 0, height / 2).y

        Rectangle {
            id: accent
            width: row.isProfileHeader ? 5 : 3
            height: parent.height
            color: Colours.mainToolbar.line
            visible: row.selected || row.isProfileHeader
        }
        Rectangle {
            visible: row.isProfileHeader && !row.selected
            width: parent.width
            height: 1
            color: Colours.secondMenu.lightGrey
        }
        Image {
            id: icon
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: row.forceToFunction ? "../res/icons/icon-force-to-function.png"
                    : iconsource ? "../res/icons/" + iconsource + ".png" : ""
            visible: source != ""
        }
        Text {
            anchors.left: icon.visible ? icon.right : parent.left
            anchors.leftMargin: icon.visible ? 10 : 15
            anchors.right: errorIcon.left
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            text: name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: row.isProfileHeader ? Styles.headline.font.pixelSize : Styles.caption1.font.pixelSize
            font.bold: row.selected
            color: Colours.mainToolbar.text
        }
        Image {
            id: errorIcon
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            visible: source != ""
            source: treedisplaytype === CommonDefs.TreeNodeDisplayType_CustomType ? ""
                    : !valid ? "../res/icons/i-param-error.png"
                    : (validchildren & (Enums.InheritedState_Child | Enums.InheritedState_GrandchildOrDeeper))
                      ? "../res/icons/i-param-error-ptr.png" : ""
        }
        // Lifted: floated over the list, a little up and right of its place;
        // put back where it was when dropped.
        states: State {
            when: row.dragged
            ParentChange { target: content; parent: row.parent; x: 5; y: row.y - 5 }
        }
    }

    // Where the dragged row would land.
    BorderImage {
        objectName: "dropFrame"
        anchors.fill: parent
        anchors.margins: 2
        visible: row.dragged
        source: "../res/DropTargetBorder.png"
        border { left: 6; top: 6; right: 6; bottom: 6 }
    }

    MouseArea {
        id: mouse
        objectName: "secondMenuRowMouse"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        drag.axis: Drag.YAxis
        drag.target: row.dragged ? content : undefined
        drag.minimumY: 0
        // The lifted row stays under the pointer rather than lagging by the threshold.
        drag.smoothed: false
        property point pressedAt
        onPressed: {
            refusalTip.close()
            if (mouse.button !== Qt.LeftButton)
                return
            pressedAt = Qt.point(mouse.x, mouse.y)
            holdTimer.restart()
        }
        onPositionChanged: {
            if (!row.dragged && holdTimer.running
                    && Math.abs(mouse.y - pressedAt.y) + Math.abs(mouse.x - pressedAt.x) > 3)
                holdTimer.stop()
        }
        onReleased: {
            holdTimer.stop()
            row.release()
        }
        onCanceled: {
            holdTimer.stop()
            row.release()
        }
        onClicked: {
            if (mouse.button === Qt.LeftButton)
                menu.select(treeuid)
            else if (globalState.highestAccessLevel === Enums.AccessLevel_ZaDDeveloper)
                devMenu.popup()
        }
    }
    Timer {
        id: holdTimer
        objectName: "holdTimer"
        interval: 350
        onTriggered: {
            if (!menu.mayDrag(row.viewIndex)) {
                if (menu.dragRefusal !== "")
                    refusalTip.open()
                return
            }
            row.indexBeforeDrag = row.viewIndex
            menu.dragItem = row
        }
    }

    // The upper half aims above this row, the lower half at it.
    Column {
        anchors.fill: parent
        Repeater {
            model: 2
            DropArea {
                width: row.width
                height: row.height / 2
                keys: [menu.dragKey]
                onEntered: {
                    var source = drag.source
                    if (!source || source === row)
                        return
                    menu.aimAt(source.viewIndex, index === 0 ? row.viewIndex - 1 : row.viewIndex)
                }
            }
        }
    }

    Menu {
        id: devMenu
        MenuItem {
            text: "Dev Info"
            onTriggered: {
                var component = Qt.createComponent("../tree/ParameterInfo.qml")
                if (component.status === Component.Ready)
                    component.createObject(null, {rowProperties: model}).show()
                else
                    console.error("cannot open the parameter information: " + component.errorString())
            }
        }
    }

    ToolTip {
        objectName: "validationTip"
        visible: mouse.containsMouse && row.errorText !== "" && !row.dragged
        text: row.errorText
        delay: 250
        timeout: 10000
        width: 300
    }

    // Why this row did not lift or its drop was refused.
    ToolTip {
        id: refusalTip
        objectName: "dragRefusalTip"
        text: menu.dragRefusal
        delay: 1000
        timeout: 10000
        width: Math.min(300, implicitWidth)
    }
}
