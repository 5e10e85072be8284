import QtQuick 2.15
import QtTest 1.15
import hvr.CommonDefs 1.0
import "qrc:/gui/tree"
import "qrc:/gui/livediag/LiveDiagnosticsFormat.js" as Format

// Numbers as a German user types and reads them (run under de_DE): the
// number editor takes a decimal comma and sends what was typed, which the
// engine reads in the same locale; live-diagnostics values write a comma.
Item {
    id: scene
    width: 900
    height: 200

    property bool liveEditMode: false

    QtObject {
        id: parameterController
        property var sent: []
        function setValue(uid, value) { sent = sent.concat([value]) }
        function increment(uid) {}
        function decrement(uid) {}
        function setAddRuleVisibility(uid, visible) {}
        function enumModel(uid) { return null }
        function ruleTermsModel(uid) { return null }
    }

    Component {
        id: rowComponent
        ParameterTreeParameterDelegate { width: scene.width }
    }

    TestCase {
        name: "GermanNumbers"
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

        function test_theLocaleIsGerman() {
            compare(Qt.locale().decimalPoint, ",", "this file runs under a German locale")
        }

        function test_decimalField_data() {
            return [
                { tag: "a comma decimal in range is sent as typed", typed: "7,6", red: false, sent: ["7,6"] },
                { tag: "above the maximum turns red and is not sent", typed: "12,5", red: true, sent: [] },
                { tag: "a point is no decimal sign here: nothing is sent", typed: "7.6", red: true, sent: [] },
            ]
        }
        function test_decimalField(data) {
            parameterController.sent = []
            var roles = { treeuid: 5, name: "Top speed", valid: true, readonly: false, liveupdatable: true,
                          accesslevel: 1, parameterdisplaytype: CommonDefs.ParamDisplayType_Q15_16,
                          displayvalue: "6,0", minvalue: 1.0, maxvalue: 10.0, decimals: 1, units: "km/h",
                          canbeincremented: true, canbedecremented: true, defaultvalue: "5,0", canbedefaulted: true }
            var row = createTemporaryObject(rowComponent, scene, { rowData: roles })
            verify(row !== null)
            tryVerify(function () { return findByName(row, "valueEditor").item !== null })
            waitForRendering(row)
            var field = findByName(row, "numberField")
            verify(!Qt.colorEqual(field.color, "#E72020"), "the value the engine shows is not red")
            verify(field.acceptableInput, "the value the engine shows is acceptable")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            compare(Qt.colorEqual(field.color, "#E72020"), data.red, "the text's colour")
            keyClick(Qt.Key_Return)
            compare(parameterController.sent, data.sent)
        }

        function test_liveDiagnosticsValues() {
            compare(Format.unsectionedValueText(0, 24.456, true), "24,46 V")
            compare(Format.unsectionedValueText(1, -3.2, true), "-3,20 A")
            verify(Format.sectionedValueText(10, 55.55, true).indexOf("55,5") >= 0)
            compare(Format.fixed(1.25, 1), "1,3")
        }
    }
}
