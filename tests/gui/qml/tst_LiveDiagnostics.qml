import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/livediag"
import "qrc:/gui/livediag/LiveDiagnosticsFormat.js" as Format

// The live-diagnostics pages' pieces: value texts and chart scales by data
// type, and the section headers of which one is open. (The charts need a
// widget application: the window tests scroll them.)
TestCase {
    name: "LiveDiagnostics"
    when: windowShown

    function test_unsectionedValues_data() {
        return [
            { tag: "voltage", type: 0, value: 24.456, text: "24.46 V", title: "Voltage (V)", min: -32, max: 32 },
            { tag: "current", type: 1, value: -3.2, text: "-3.20 A", title: "Current (A)", min: -43, max: 43 },
            { tag: "percentage", type: 2, value: 12.345, text: "12.35 %", title: "Percentage (%)", min: -100, max: 100 },
            { tag: "integer percentage", type: 3, value: 12.6, text: "13 %", title: "", min: -32, max: 32 },
            { tag: "state of charge", type: 4, value: 127.5, text: "50.00 %", title: "", min: -32, max: 32 },
            { tag: "resistance", type: 5, value: 0.1234, text: "123 m\u03A9", title: "", min: -32, max: 32 },
            { tag: "angle", type: 6, value: 12.34, text: "12.3°", title: "Angle (°)", min: -180, max: 180 },
            { tag: "unitless", type: 7, value: 1.234, text: "1.23", title: "", min: -32, max: 32 },
        ]
    }
    function test_unsectionedValues(data) {
        compare(Format.unsectionedValueText(data.type, data.value, true), data.text)
        var axis = Format.unsectionedAxis(data.type, 43)
        compare(axis.title, data.title)
        compare(axis.min, data.min)
        compare(axis.max, data.max)
    }

    function test_sectionedValues_data() {
        return [
            { tag: "angle, engineering", type: 6, value: 12.34, fine: true, text: "12.3°", title: "Angle (°)", min: -180, max: 180 },
            { tag: "angle, dealer", type: 6, value: 12.34, fine: false, text: "12°", title: "Angle (°)", min: -180, max: 180 },
            { tag: "offset", type: 10, value: 55.55, fine: true, text: "55.5 %", title: "Extension (%)", min: 0, max: 100 },
            { tag: "other", type: 7, value: 3.26, fine: false, text: "3", title: "", min: -100, max: 100 },
        ]
    }
    function test_sectionedValues(data) {
        compare(Format.sectionedValueText(data.type, data.value, data.fine), data.text)
        var axis = Format.sectionedAxis(data.type)
        compare(axis.title, data.title)
        compare(axis.min, data.min)
        compare(axis.max, data.max)
    }

    Component {
        id: sectionsComponent
        Item {
            property alias list: list
            property alias first: first
            property alias second: second
            property var opened: []
            property var rows: QtObject {
                property var parentItem: null
                function updateStreaming(section) { parentItem.opened.push(section) }
            }
            width: 320
            height: 200
            ListView {
                id: list
                property string expandedSection: ""
                anchors.fill: parent
            }
            LiveDiagnosticsSectionHeader { id: first; listView: list; modelToUse: rows; sectionName: "Module A" }
            LiveDiagnosticsSectionHeader { id: second; y: 60; listView: list; modelToUse: rows; sectionName: "Module B" }
            Component.onCompleted: rows.parentItem = this
        }
    }

    function test_oneSectionIsOpenAtATime() {
        var page = createTemporaryObject(sectionsComponent, this)
        verify(page)
        page.first.toggle()
        verify(page.first.open)
        page.second.toggle()
        verify(!page.first.open, "opening B closes A")
        verify(page.second.open)
        page.second.toggle()
        verify(!page.second.open)
        compare(page.list.expandedSection, "")
        compare(page.opened, ["Module A", "Module B", ""])
    }
}
