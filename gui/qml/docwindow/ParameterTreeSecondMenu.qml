import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"

// The entries of the selected menu entry: profiles and functions, modules,
// motions, positions, angles. User functions are reordered by dragging them
// (press and hold); the selection is kept as a uid, since the list model
// carries out a move as a removal plus an insertion.
Item {
    id: secondMenu
    objectName: "parameterTreeSecondMenu"

    property bool filterIsActive: false
    property bool hasContents: false
    readonly property int currentUID: navigation.submenuUID
    property int metaProfileId: -1
    property int currentSelectionUID: 0
    property int changeIndexWhenItemAdded: 0
    property int lastValidDestMoveIdx: -1
    property var navTrans: null
    property var dragItem: null
    property real draggedContentY: 0
    readonly property int rowNormalHeight: 50
    readonly property int headerHeight: 80
    readonly property string dragKey: "FunctionsAndProfilesDragKey"
    property var submenuModel: null
    readonly property alias rows: visualModel.items
    readonly property string contextToolbar: hasContents ? toolbarFor(metaProfileId) : ""
    // Why the pressed row cannot be dragged (empty while it can).
    property string dragRefusal: ""

    width: hasContents ? subMenuWidth : 0
    clip: true
    Behavior on width { NumberAnimation { duration: 50 } }

    function toolbarFor(id) {
        switch (id) {
        case CommonDefs.MetaProfileId_Custom_Functions:
            return supportsFunctionModification || supportsProfileModification
                    ? "SecondMenuToolbarProfileAndFunctions.qml" : ""
        case CommonDefs.MetaProfileId_Custom_Modules:
            return "SecondMenuToolbarModules.qml"
        case CommonDefs.MetaProfileId_Seating_Motion:
        case CommonDefs.MetaProfileId_Trigger_Angle:
        case CommonDefs.MetaProfileId_Chair_Angle:
        case CommonDefs.MetaProfileId_Actuator_Positions:
            return "SecondMenuToolbarSingleChannel.qml"
        }
        return ""
    }
    onContextToolbarChanged: {
        var loader = subMenuContextToolbarLoader
        if (!loader)
            return
        loader.active = contextToolbar !== ""
        loader.source = contextToolbar
    }

    // The uid of the row at a view index; 0 outside the list.
    function uidAt(index) {
        if (index < 0 || index >= rows.count)
            return 0
        return rows.get(index).model.treeuid
    }
    function rowOf(uid) {
        for (var i = 0; i < rows.count; ++i)
            if (rows.get(i).model.treeuid === uid)
                return i
        return -1
    }
    function displayTypeAt(index) {
        return index < 0 || index >= rows.count ? -1 : rows.get(index).model.treedisplaytype
    }
    function select(uid) {
        if (currentSelectionUID !== uid)
            currentSelectionUID = uid
        else
            followSelection()
    }
    function followSelection() {
        if (hasContents && currentSelectionUID !== 0 && rowOf(currentSelectionUID) >= 0)
            navigation.updateSubmenuUID(currentSelectionUID)
    }
    onCurrentSelectionUIDChanged: {
        changeIndexWhenItemAdded = 0
        if (submenuModel)
            parameterController.setCurrentSelection(submenuModel, currentSelectionUID)
        followSelection()
    }

    function rebuild() {
        var menuUID = navigation.menuUID
        if (menuUID === 0)
            return
        navigation.updateSubmenuUID(0)
        var model = parameterController.getSubmenuModel(menuUID)
        if (model) {
            submenuModel = model
            metaProfileId = parameterController.data(menuUID, "identifier", -1)
            hasContents = true
            title.text = parameterController.data(menuUID, "name", "")
            select(parameterController.firstSelectableUID(model))
        } else {
            if (hasContents) {
                hasContents = false
                metaProfileId = -1
                currentSelectionUID = 0
                submenuModel = null
            }
            navigation.updateSubmenuUID(menuUID)
        }
    }
    Connections {
        target: navigation
        function onMenuUIDChanged() { secondMenu.rebuild() }
    }

    // The row set changed: a pending offset moves the selection onto the
    // new item.
    function applyPendingOffset() {
        if (changeIndexWhenItemAdded === 0)
            return
        var at = rowOf(currentSelectionUID)
        var offset = changeIndexWhenItemAdded
        if (at < 0)
            return
        var target = uidAt(Math.max(0, Math.min(rows.count - 1, at + offset)))
        changeIndexWhenItemAdded = 0
        if (target !== 0)
            select(target)
    }
    Connections {
        target: secondMenu.submenuModel
        ignoreUnknownSignals: true
        function onRowsInserted() { Qt.callLater(secondMenu.applyPendingOffset); Qt.callLater(secondMenu.followSelection) }
        function onRowsRemoved() { Qt.callLater(secondMenu.applyPendingOffset) }
        function onModelReset() { Qt.callLater(secondMenu.followSelection) }
    }

    // ---- dragging a user function

    // Whether the row at index may start a drag; sets the refusal text.
    function mayDrag(index) {
        dragRefusal = ""
        if (displayTypeAt(index) !== CommonDefs.TreeNodeDisplayType_Function)
            return false
        if (!supportsFunctionModification && !supportsProfileModification) {
            dragRefusal = qsTrId("gui.error.functionsandprofiles.operation.notsupported")
            return false
        }
        if (liveEditMode) {
            dragRefusal = qsTrId("gui.error.functionsandprofiles.operation.liveedit")
            return false
        }
        return true
    }
    // The dragged row (at source) aims at destination (a row index, -1 for
    // the top): asks for the move and previews it when allowed.
    function aimAt(source, destination) {
        if (list.moving || scrollAnimation.running || liveEditMode)
            return false
        var moveIndex = source > destination ? destination + 1 : destination
        if (moveIndex === source)
            return false
        var sourceUid = uidAt(source)
        // Up or down, the row now at destination ends directly above the new place.
        var destinationUid = destination < 0 ? 0 : uidAt(destination)
        clearTransaction()
        navTrans = parameterController.createMoveFunction(sourceUid, destinationUid)
        var allowed = navTrans !== null && navTrans.isSupported()
        if (allowed && moveIndex !== lastValidDestMoveIdx) {
            rows.move(source, moveIndex, 1)
            lastValidDestMoveIdx = moveIndex
            list.positionViewAtIndex(moveIndex, ListView.Contain)
        }
        return allowed
    }
    function clearTransaction() {
        if (navTrans)
            navTrans.destroy()
        navTrans = null
    }
    // The drop: a supported move runs once; otherwise the row goes back.
    // Live edit may have begun during the drag: the chair would take the
    // move at once, so the drop is refused and the row goes back.
    function finishDrag(originalIndex) {
        var current = dragItem ? dragItem.DelegateModel.itemsIndex : -1
        if (liveEditMode && navTrans) {
            clearTransaction()
            dragRefusal = qsTrId("gui.error.functionsandprofiles.operation.liveedit")
        }
        if (navTrans && navTrans.isSupported()) {
            navTrans.execute()
        } else if (current >= 0 && current !== originalIndex) {
            rows.move(current, originalIndex, 1)
        }
        clearTransaction()
        lastValidDestMoveIdx = -1
        dragItem = null
    }
    Connections {
        target: typeof lightbox === "undefined" ? null : lightbox
        ignoreUnknownSignals: true
        function onVisibleChanged() {
            if (lightbox.visible && secondMenu.dragItem) {
                secondMenu.clearTransaction()
                secondMenu.dragItem.release()
            }
        }
    }

    Rectangle {
        id: headerBox
        objectName: "secondMenuHeader"
        width: subMenuWidth
        height: secondMenu.headerHeight
        color: Colours.secondMenu.headerBg
        Text {
            id: title
            anchors.fill: parent
            anchors.margins: 10
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: Styles.title3bold.font
            color: Colours.secondMenu.headerText
        }
    }

    DelegateModel {
        id: visualModel
        model: secondMenu.submenuModel
        delegate: ParameterTreeSecondMenuRow {
            width: subMenuWidth
            menu: secondMenu
        }
    }

    ListView {
        id: list
        objectName: "secondMenuList"
        anchors.top: headerBox.bottom
        anchors.bottom: parent.bottom
        width: subMenuWidth
        clip: true
        model: visualModel
        cacheBuffer: 80 * secondMenu.rowNormalHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Rectangle {
            anchors.fill: parent
            z: -1
            color: Colours.secondMenu.itemUnselected
        }

        // Its target was worked out for the rows of its start: rows that
        // changed meanwhile (fewer of them) can leave it past the list's end.
        NumberAnimation {
            id: scrollAnimation
            target: list
            property: "contentY"
            duration: 100
            easing.type: Easing.OutQuad
            onStopped: list.returnToBounds()
        }
        // Scrolls one row per tick while a dragged row is near an end.
        Timer {
            id: edgeScroll
            objectName: "edgeScrollTimer"
            interval: 100
            repeat: true
            running: secondMenu.dragItem !== null
            property int direction: 0
            onTriggered: {
                if (!secondMenu.dragItem)
                    return
                var y = secondMenu.draggedContentY - list.contentY
                var step = 0
                if (y > list.height - secondMenu.rowNormalHeight)
                    step = secondMenu.rowNormalHeight
                else if (y < 0)
                    step = -secondMenu.rowNormalHeight
                if (step === 0)
                    return
                // The list's top is originY, not 0, once rows above have come and gone.
                var to = Math.max(list.originY, Math.min(list.originY + list.contentHeight - list.height,
                                                         list.contentY + step))
                if (to === list.contentY)
                    return
                scrollAnimation.to = to
                scrollAnimation.restart()
            }
        }
    }
}
