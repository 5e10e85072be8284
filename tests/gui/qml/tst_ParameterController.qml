import QtQuick 2.15
import QtTest 1.15
import KivoQmlTypes 1.0
import "qrc:/gui/controls"

// The controller as QML creates and calls it before its document has a
// program: the overloads QML picks by their arguments and the answers
// without a tree.
Item {
    ParameterModelController { id: controller }

    TestCase {
        name: "ParameterController"

        function test_withoutAProgramEveryAnswerIsEmpty() {
            compare(controller.getMenuModel(), null)
            compare(controller.getSubmenuModel(5), null)
            compare(controller.getParameterModel(5), null)
            compare(controller.enumModel(5), null)
            compare(controller.ruleTermsModel(5), null)
            compare(controller.data(5, "name", "fallback"), "fallback")
            compare(controller.isPartOfAttendantProfile(5), false)
            controller.setValue(5, 3)
            controller.setRuleTermListValue(5, 2, 1, 0)
        }

        function test_overloadsByArguments() {
            compare(controller.canAddChannel(20, 16), 4)
            compare(controller.canAddChannel(22, 32, true), 0)
            compare(controller.canAddChannel(22, 32, false), 16)
            compare(controller.canDeleteChannel(99, 0, 64), 32)
            compare(controller.canDeleteChannel(22, 0, 32, 7), 8)
            // The property wrapper by uid and role name, the node wrapper by id and prefix.
            var property = controller.wrapper(0, "name")
            verify(property !== null)
            compare(property.value, undefined)
            var node = controller.wrapper(0x800004, 1)
            verify(node !== null)
            compare(node.treeuid, 0)
            compare(controller.getProgramName().name, "")
        }
    }
}
