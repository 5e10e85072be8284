import QtQuick 2.15
import QtTest 1.15
import hvr.CommonDefs 1.0
import "qrc:/gui/tree"

// Parameter rows and their value editors on rows of hand-made roles: what
// each gesture sends to the controller, and what a row shows while its
// input is out of range or locked by live edit.
Item {
    id: scene
    width: 900
    height: 600

    property bool liveEditMode: false

    // Records what the rows send.
    QtObject {
        id: parameterController
        property var calls: []
        function record(call) { calls = calls.concat([call]) }
        function setValue(uid, value) { record(["setValue", uid, value]) }
        function increment(uid) { record(["increment", uid]) }
        function decrement(uid) { record(["decrement", uid]) }
        function setToMin(uid) { record(["min", uid]) }
        function setToDefault(uid) { record(["default", uid]) }
        function setToMax(uid) { record(["max", uid]) }
        function setAddRuleVisibility(uid, visible) { record(["visibility", uid, visible]) }
        function enumModel(uid) { return null }
        function ruleTermsModel(uid) { return null }
        function callsNamed(name) { return calls.filter(function (c) { return c[0] === name }) }
    }

    function number(extra) {
        var roles = { treeuid: 5, name: "Forward speed", valid: true, readonly: false, liveupdatable: true,
                      accesslevel: 1, parameterdisplaytype: CommonDefs.ParamDisplayType_Q15_16,
                      displayvalue: "50", minvalue: "10", maxvalue: "100", decimals: 0, units: "%",
                      canbeincremented: true, canbedecremented: true, defaultvalue: "40", canbedefaulted: true }
        for (var key in extra)
            roles[key] = extra[key]
        return roles
    }

    Component {
        id: rowComponent
        ParameterTreeParameterDelegate { width: scene.width }
    }

    TestCase {
        name: "ParameterRows"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            var children = item.children !== undefined ? item.children : []
            for (var i = 0; i < children.length; ++i) {
                var found = findByName(children[i], name)
                if (found)
                    return found
            }
            return null
        }
        function makeRow(roles) {
            var row = createTemporaryObject(rowComponent, scene, { rowData: roles })
            verify(row !== null)
            tryVerify(function () { return findByName(row, "valueEditor").item !== null })
            // The editor's row lays out its buttons at the next frame.
            waitForRendering(row)
            return row
        }

        function init() {
            parameterController.calls = []
            scene.liveEditMode = false
            probe.takeTaskNames()
        }

        function test_numberField_data() {
            return [
                { tag: "in range, Enter sends it", typed: "75", key: Qt.Key_Return, red: false, sent: ["75"] },
                { tag: "above the maximum turns red, Enter reverts", typed: "150", key: Qt.Key_Return, red: true, sent: [] },
                { tag: "below the minimum, Enter reverts", typed: "5", key: Qt.Key_Enter, red: true, sent: [] },
                { tag: "Escape after a valid value sends nothing", typed: "60", key: Qt.Key_Escape, red: false, sent: [] },
            ]
        }
        function test_numberField(data) {
            var row = makeRow(scene.number({}))
            var field = findByName(row, "numberField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            compare(Qt.colorEqual(field.color, "#E72020"), data.red, "the text's colour")
            keyClick(data.key)
            // Sent or not, the field shows the parameter's value until the model changes.
            compare(field.text, "50", "what the field shows afterwards")
            var sent = parameterController.callsNamed("setValue").map(function (c) { return c[2] })
            compare(sent, data.sent)
            verify(!field.activeFocus || data.red, "the focus leaves after Enter and Escape")
        }

        function test_invalidParameterShowsRedText() {
            var row = makeRow(scene.number({ valid: false }))
            verify(Qt.colorEqual(findByName(row, "numberField").color, "#E72020"))
            verify(findByName(row, "parameterInfoIcon").visible, "the error icon shows without hovering")
        }

        function test_heldStepButtonRepeatsFasterUntilReleased() {
            var row = makeRow(scene.number({}))
            var plus = findByName(row, "incrementButton")
            mousePress(plus, plus.width / 2, plus.height / 2)
            compare(parameterController.callsNamed("increment").length, 1, "one step at once")
            // Timers run late on a loaded machine: the checks hold however late.
            var pressedAt = Date.now()
            wait(300)
            if (Date.now() - pressedAt < 450)
                compare(parameterController.callsNamed("increment").length, 1, "no repeat before 500 ms")
            tryVerify(function () { return parameterController.callsNamed("increment").length >= 2 }, 3000,
                      "repeats once 500 ms are up")
            wait(1400)
            // 200 ms down to 1 ms over 5 s: the interval shrinks as it is held.
            verify(plus.repeatTimer.interval < 200, "steps come faster: " + plus.repeatTimer.interval + " ms")
            verify(parameterController.callsNamed("increment").length > 3)
            mouseRelease(plus, plus.width / 2, plus.height / 2)
            wait(50)
            var released = parameterController.callsNamed("increment").length
            wait(400)
            compare(parameterController.callsNamed("increment").length, released, "no step after release")
            compare(parameterController.callsNamed("decrement").length, 0)
        }

        function test_stepButtonOfALimitSendsNothing() {
            var row = makeRow(scene.number({ canbeincremented: false }))
            var plus = findByName(row, "incrementButton")
            compare(plus.opacity, 0.4)
            mouseClick(plus)
            compare(parameterController.callsNamed("increment").length, 0)
        }

        function test_boolSliderSendsOnlyAChange() {
            var row = makeRow(scene.number({ parameterdisplaytype: CommonDefs.ParamDisplayType_Boolean,
                                             displayvalue: "true", minvalue: "", maxvalue: "" }))
            var slider = findByName(row, "boolSlider")
            compare(findByName(row, "boolText").text, qsTrId("KivoCommon.parameter.bool.on"))
            slider.checked = true
            compare(parameterController.calls.length, 0, "the value it already has")
            mouseClick(slider)
            compare(parameterController.callsNamed("setValue"), [["setValue", 5, false]])
            verify(slider.checked, "back on the parameter's value until it changes")
        }

        function test_blobEdit_data() {
            return [
                { tag: "a text blob is sent", base: 8388609, sent: [["setValue", 5, "Kitchen"]] },
                { tag: "the control-input rules blob never is", base: 8388616, sent: [] },
            ]
        }
        function test_blobEdit(data) {
            var row = makeRow(scene.number({ parameterdisplaytype: CommonDefs.ParamDisplayType_Blob,
                                             parameterbaseid: data.base, displayvalue: "", minvalue: "",
                                             maxvalue: "" }))
            var field = findByName(row, "blobField")
            field.forceActiveFocus()
            var typed = "Kitchen"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed[i])
            keyClick(Qt.Key_Return)
            compare(parameterController.callsNamed("setValue"), data.sent)
            compare(field.maximumLength, 56)
        }

        function test_lockedRowOffersToLeaveLiveEdit() {
            scene.liveEditMode = true
            var row = makeRow(scene.number({ liveupdatable: false }))
            verify(row.isLocked)
            verify(Qt.colorEqual(row.color, "#14057AE1"), "the locked fill")
            verify(!findByName(row, "valueEditor").enabled, "a locked value is not edited")
            mouseClick(findByName(row, "nameArea"))
            var banner = findByName(row, "parameterBanner")
            tryVerify(function () { return banner.visible })
            var link = findByName(row, "unlockLink")
            verify(link.visible)
            mouseClick(link)
            compare(probe.takeTaskNames(), ["setLiveUpdate"])
            compare(probe.lastTaskArguments(), [false])
        }

        function test_limitButtons_data() {
            return [
                { tag: "all enabled", roles: {}, min: true, def: true, max: true },
                { tag: "default not allowed", roles: { canbedefaulted: false }, min: true, def: false, max: true },
                { tag: "maximum below minimum", roles: { minvalue: "50", maxvalue: "20" }, min: false, def: true, max: false },
            ]
        }
        function test_limitButtons(data) {
            var row = makeRow(scene.number(data.roles))
            mouseClick(findByName(row, "nameArea"))
            tryVerify(function () { return findByName(row, "parameterDetails").visible })
            compare(findByName(row, "minButton").enabled, data.min)
            compare(findByName(row, "defaultButton").enabled, data.def)
            compare(findByName(row, "maxButton").enabled, data.max)
            compare(findByName(row, "defaultButton").text, qsTrId("gui.paramrow.default_text").arg("40 %"))
        }

        function test_aboveTheUsersLevelTheEditorIsDisabledAtHalfOpacity() {
            var row = makeRow(scene.number({ accesslevel: 32768 }))
            var editor = findByName(row, "valueEditor")
            verify(!editor.enabled)
            compare(editor.opacity, 0.5)
        }
    }
}
