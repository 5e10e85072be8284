import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/home"

// A name field of the home page over a scripted parameter and controller:
// in live edit a keystroke leaves live update first, a finished edit with a
// new text reaches the controller once, an unchanged one not at all.
Item {
    id: scene
    width: 450
    height: 120

    // What the document window gives its pages.
    property bool liveEditMode: true
    property var parameterController: QtObject {
        property var calls: []
        function setValue(uid, value) { calls = calls.concat([[uid, value]]) }
    }

    QtObject {
        id: program
        property string name: "Program name"
        property string displayvalue: "Old name"
        property string placeholdervalue: "Program"
        property bool dirty: false
        property int treeuid: 42
    }

    HomePageName {
        id: nameField
        width: 425
        param: program
    }

    TestCase {
        name: "HomePageName"
        when: windowShown

        function init() {
            scene.parameterController.calls = []
            scene.liveEditMode = true
            program.displayvalue = "Old name"
            nameField.field.text = program.displayvalue
            probe.takeTaskNames()
        }

        function test_aKeystrokeInLiveEditLeavesLiveUpdateFirst() {
            nameField.field.forceActiveFocus()
            keyClick(Qt.Key_X)
            compare(probe.takeTaskNames(), ["setLiveUpdate"])
            scene.liveEditMode = false
            keyClick(Qt.Key_Y)
            compare(probe.takeTaskNames(), [], "outside live edit nothing is enqueued")
        }

        function test_aNewTextReachesTheControllerOnceAndAnUnchangedOneNever_data() {
            return [
                { tag: "new text", text: "New name", calls: [[42, "New name"]] },
                { tag: "unchanged text", text: "Old name", calls: [] },
            ]
        }
        function test_aNewTextReachesTheControllerOnceAndAnUnchangedOneNever(data) {
            scene.liveEditMode = false
            nameField.field.forceActiveFocus()
            nameField.field.selectAll()
            nameField.field.text = data.text
            keyClick(Qt.Key_Return)
            compare(scene.parameterController.calls, data.calls)
        }

        function test_theFieldTakesAtMost56Characters() {
            nameField.field.text = ""
            nameField.field.forceActiveFocus()
            for (var i = 0; i < 60; ++i)
                keyClick(Qt.Key_A)
            compare(nameField.field.text.length, 56)
        }
    }
}
