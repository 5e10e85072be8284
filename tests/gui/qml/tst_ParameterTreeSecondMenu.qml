import QtQuick 2.15
import QtTest 1.15
import hvr.CommonDefs 1.0
import "qrc:/gui/docwindow"

// Reordering user functions in the second menu with real press, move and
// release events, over a scripted controller: which rows lift, what a drop
// asks for and executes, and where a refused drop leaves the row.
Item {
    id: scene
    width: 300
    height: 600

    readonly property int subMenuWidth: 240
    property bool supportsFunctionModification: true
    property bool supportsProfileModification: true
    property bool liveEditMode: false
    readonly property var subMenuContextToolbarLoader: null

    readonly property int p: CommonDefs.TreeNodeDisplayType_Profile
    readonly property int f: CommonDefs.TreeNodeDisplayType_Function

    QtObject {
        id: navigation
        property int menuUID: 0
        property int submenuUID: 0
        function updateSubmenuUID(uid) {
            if (submenuUID !== uid)
                submenuUID = uid
        }
    }

    // Two profiles of functions; a function row is 50 high, a profile
    // header 70.
    ListModel {
        id: functionRows
        function fill() {
            put([[10, scene.p, "Profile A"], [11, scene.f, "Drive 1"], [12, scene.f, "Drive 2"],
                 [20, scene.p, "Profile B"], [21, scene.f, "Drive 3"]])
        }
        // One profile of count functions (uids 31 on), more than the list shows.
        function fillLong(count) {
            var rows = [[30, scene.p, "Profile A"]]
            for (var i = 1; i <= count; ++i)
                rows.push([30 + i, scene.f, "Drive " + i])
            put(rows)
        }
        function put(rows) {
            clear()
            rows.forEach(function (r) {
                append({treeuid: r[0], treedisplaytype: r[1], name: r[2], iconsource: "", valid: true,
                        validchildren: 0, validationstatus: 0, searchresult: 0, identifier: 0})
            })
        }
    }

    Component {
        id: moveComponent
        QtObject {
            property int source: 0
            property int destination: 0
            function isSupported() { return parameterController.refused.indexOf(destination) < 0 }
            function execute() { parameterController.executed = parameterController.executed.concat([[source, destination]]) }
        }
    }

    QtObject {
        id: parameterController
        // Destination uids whose moves are not supported.
        property var refused: []
        property var asked: []
        property var executed: []
        function getSubmenuModel(uid) { return functionRows }
        function firstSelectableUID(model) { return 11 }
        function data(uid, role, fallback) {
            return role === "identifier" ? CommonDefs.MetaProfileId_Custom_Functions
                 : role === "name" ? "Functions" : fallback
        }
        function setCurrentSelection(model, uid) {}
        function hasForceToFunctionRuleForThisFunction(uid) { return false }
        function createMoveFunction(source, destination) {
            asked = asked.concat([[source, destination]])
            return moveComponent.createObject(scene, {source: source, destination: destination})
        }
    }

    // Stands for the window's light box, which a dialog opens over the menu.
    Item {
        id: lightbox
        visible: false
    }

    ParameterTreeSecondMenu {
        id: menu
        height: scene.height
    }

    TestCase {
        name: "ParameterTreeSecondMenu"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            // Pop-ups (tool tips) are resources, not children.
            var children = []
            for (var c = 0; item.children !== undefined && c < item.children.length; ++c)
                children.push(item.children[c])
            for (var r = 0; item.resources !== undefined && r < item.resources.length; ++r)
                children.push(item.resources[r])
            for (var i = 0; i < children.length; ++i) {
                var found = findByName(children[i], name)
                if (found)
                    return found
            }
            return null
        }
        function order() {
            var uids = []
            for (var i = 0; i < menu.rows.count; ++i)
                uids.push(menu.uidAt(i))
            return uids
        }
        // The row of a uid in the shown list. Rows of a previous fill linger
        // (culled) while script references hold them; they are not in it.
        function rowItem(uid) {
            var content = findByName(menu, "secondMenuList").contentItem
            for (var i = 0; i < content.children.length; ++i) {
                var row = content.children[i]
                if (row.objectName === "secondMenuRow_" + uid && row.viewIndex >= 0 && menu.uidAt(row.viewIndex) === uid)
                    return row
            }
            return null
        }
        // The centre of a row in the menu's coordinates.
        function centreOf(uid) {
            var row = null
            tryVerify(function () { return (row = rowItem(uid)) !== null }, 1000, "row " + uid)
            return row.mapToItem(menu, row.width / 2, row.height / 2)
        }
        // Presses a row, holds it for holdMs (until it lifts when lifts is
        // set) and moves the pointer by dy in small steps; returns the point
        // it ends at.
        // The pointer goes to a point before it presses there, as a hand's
        // does: a hover from where it was would read as a move of the press.
        function pressAt(at) {
            mouseMove(menu, at.x, at.y)
            wait(20)
            mousePress(menu, at.x, at.y)
        }
        function pressAndMove(uid, holdMs, dy, lifts) {
            var at = centreOf(uid)
            pressAt(at)
            wait(holdMs)
            if (lifts)
                tryVerify(function () { return menu.dragItem !== null }, 2000, "lifted")
            return moveBy(at, dy)
        }
        function moveBy(at, dy) {
            var step = dy < 0 ? -5 : 5
            for (var moved = 0; Math.abs(moved) < Math.abs(dy); moved += step) {
                mouseMove(menu, at.x, at.y + moved + step)
                wait(5)
            }
            return Qt.point(at.x, at.y + dy)
        }

        // After a drop the floated content is back in its row.
        function expectContentInItsRow(uid) {
            var row = rowItem(uid)
            var content = findByName(row, "secondMenuRowContent")
            compare(content.parent, row)
            compare(content.x, 0)
            compare(content.y, 0)
        }

        function init() {
            lightbox.visible = false
            scene.liveEditMode = false
            scene.supportsFunctionModification = true
            scene.supportsProfileModification = true
            parameterController.refused = []
            functionRows.fill()
            wait(0)
            navigation.menuUID = 0
            navigation.menuUID = 1
            tryCompare(menu, "hasContents", true)
            waitForRendering(menu)
            compare(order(), [10, 11, 12, 20, 21])
            // A test that scrolled the list may have left its scroll running
            // (a loaded machine runs it late): a drag over a list still
            // scrolling aims at rows that move under the pointer.
            var list = findByName(menu, "secondMenuList")
            var lastY = NaN
            tryVerify(function () {
                var still = list.contentY === lastY && !list.moving
                lastY = list.contentY
                return still && list.contentY === list.originY
            }, 3000, "the list at rest at its top: contentY " + list.contentY + " originY " + list.originY)
            parameterController.asked = []
            parameterController.executed = []
        }
        function cleanup() {
            mouseRelease(menu, 1, 1)
            menu.dragRefusal = ""
        }

        function test_aSupportedDropExecutesTheMoveOnce() {
            // Drive 1 onto the lower half of Drive 2: it goes below it.
            var end = pressAndMove(11, 300, 60, true)
            verify(menu.dragItem !== null, "lifted")
            compare(order(), [10, 12, 11, 20, 21], "previewed at the new place")
            var frame = findByName(rowItem(11), "dropFrame")
            verify(frame.visible, "its place is framed")
            compare(frame.status, Image.Ready)
            mouseRelease(menu, end.x, end.y)
            compare(parameterController.executed, [[11, 12]])
            compare(menu.dragItem, null)
            compare(menu.navTrans, null)
            compare(menu.lastValidDestMoveIdx, -1)
            expectContentInItsRow(11)
        }

        function test_aFunctionMovedUpNamesTheRowAboveItsNewPlace() {
            // Drive 3 onto the upper half of Drive 2: it goes between Drive 1 and Drive 2.
            var end = pressAndMove(21, 300, -(centreOf(21).y - centreOf(12).y) - 10, true)
            compare(order(), [10, 11, 21, 12, 20])
            mouseRelease(menu, end.x, end.y)
            compare(parameterController.executed, [[21, 11]])
        }

        function test_anUnsupportedDropReturnsTheRow() {
            // Allowed below Drive 2 (previewed), refused below Profile B.
            parameterController.refused = [20]
            var end = pressAndMove(11, 300, 60, true)
            compare(order(), [10, 12, 11, 20, 21])
            end = moveBy(end, 70)
            verify(parameterController.asked.some(function (a) { return a[1] === 20 }), "asked for the refused place")
            mouseRelease(menu, end.x, end.y)
            compare(parameterController.executed, [])
            compare(order(), [10, 11, 12, 20, 21])
            compare(menu.dragItem, null)
            expectContentInItsRow(11)
        }

        // Rows that must not lift: nothing is asked, nothing executed, and
        // the order stays.
        function test_rowsThatDoNotDrag_data() {
            return [
                { tag: "a profile", uid: 10, hold: 400, live: false, supported: true, reason: "" },
                { tag: "a short press", uid: 11, hold: 150, live: false, supported: true, reason: "" },
                { tag: "live edit", uid: 11, hold: 400, live: true, supported: true,
                  reason: "gui.error.functionsandprofiles.operation.liveedit" },
                { tag: "no modification", uid: 11, hold: 400, live: false, supported: false,
                  reason: "gui.error.functionsandprofiles.operation.notsupported" },
            ]
        }
        function test_rowsThatDoNotDrag(data) {
            scene.liveEditMode = data.live
            scene.supportsFunctionModification = data.supported
            scene.supportsProfileModification = data.supported
            var end = pressAndMove(data.uid, data.hold, 60)
            compare(menu.dragItem, null)
            compare(menu.dragRefusal, data.reason === "" ? "" : qsTrId(data.reason))
            if (data.reason !== "") {
                var tip = findByName(rowItem(data.uid), "dragRefusalTip")
                tryVerify(function () { return tip.visible }, 3000, "the reason shows")
            }
            mouseRelease(menu, end.x, end.y)
            compare(parameterController.asked, [])
            compare(parameterController.executed, [])
            compare(order(), [10, 11, 12, 20, 21])
        }

        // The list scrolls by a row per tick only while the lifted row is
        // within a row of its end (not as soon as it lifts).
        function test_aLiftedRowScrollsTheListOnlyNearItsEnd() {
            functionRows.fillLong(20)
            wait(0)
            var list = findByName(menu, "secondMenuList")
            tryVerify(function () { return list.contentHeight > list.height + 200 }, 1000)
            // The view's top is originY (rows of the fill before shift it).
            list.positionViewAtBeginning()
            var top = list.originY
            compare(list.contentY, top)
            // Drive 5, in the middle of the view, moved a little: no scrolling.
            var at = centreOf(35)
            pressAt(at)
            tryVerify(function () { return menu.dragItem !== null }, 2000, "lifted")
            var end = moveBy(at, 20)
            wait(400)
            compare(list.contentY, top, "not near the end")
            // Down to the bottom row of the view: it scrolls, a row a tick
            // while the row stays there.
            end = moveBy(end, list.height - 20 - (end.y - list.y))
            tryVerify(function () { return list.contentY >= top + menu.rowNormalHeight }, 2000, "scrolled")
            mouseRelease(menu, end.x, end.y)
        }

        // Rows that change while the edge scroll is under way (a refresh, a
        // shorter menu) leave the list within its bounds, its first row shown.
        function test_rowsRefilledDuringAnEdgeScrollLeaveTheListAtItsTop() {
            functionRows.fillLong(20)
            wait(0)
            var list = findByName(menu, "secondMenuList")
            tryVerify(function () { return list.contentHeight > list.height + 200 }, 1000)
            list.positionViewAtBeginning()
            var top = list.originY
            var at = centreOf(35)
            pressAt(at)
            tryVerify(function () { return menu.dragItem !== null }, 2000, "lifted")
            var end = moveBy(at, list.height - 20 - (at.y - list.y))
            tryVerify(function () { return list.contentY > top }, 2000, "scrolling")
            functionRows.fill()
            mouseRelease(menu, end.x, end.y)
            navigation.menuUID = 0
            navigation.menuUID = 1
            tryCompare(menu, "hasContents", true)
            wait(400)
            tryCompare(list, "contentY", list.originY, 2000)
            verify(list.contentHeight < list.height, "five rows fit")
        }

        function test_aDialogOpeningDuringADragReturnsTheRow() {
            var end = pressAndMove(11, 300, 60, true)
            compare(order(), [10, 12, 11, 20, 21])
            lightbox.visible = true
            compare(menu.dragItem, null)
            compare(menu.navTrans, null)
            compare(order(), [10, 11, 12, 20, 21])
            mouseRelease(menu, end.x, end.y)
            compare(parameterController.executed, [])
            expectContentInItsRow(11)
        }

        function test_liveEditDuringADragRefusesTheDrop() {
            var end = pressAndMove(11, 300, 60, true)
            compare(order(), [10, 12, 11, 20, 21])
            scene.liveEditMode = true
            mouseRelease(menu, end.x, end.y)
            compare(parameterController.executed, [])
            compare(order(), [10, 11, 12, 20, 21])
            compare(menu.dragRefusal, qsTrId("gui.error.functionsandprofiles.operation.liveedit"))
            var tip = findByName(rowItem(11), "dragRefusalTip")
            tryVerify(function () { return tip.visible }, 3000, "the reason shows")
            verify(tip.width <= 300)
        }
    }
}
