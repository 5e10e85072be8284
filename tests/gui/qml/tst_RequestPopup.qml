import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "../../../gui/qml"

// The request popup answers the bridge once per request: the chosen
// option's index for a question, an acknowledgement for a message, and
// shows outside text as plain text.
Item {
    id: scene
    width: 800
    height: 600

    QtObject {
        id: fakeBridge
        property var answers: []
        property int acks: 0
        function ansQuestion(index) { answers = answers.concat([index]) }
        function ackMessage() { acks += 1 }
    }

    RequestPopup {
        id: popup
        bridge: fakeBridge
    }

    function buttonWithText(item, text) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (child.text === text && child.clicked !== undefined)
                return child
            var found = buttonWithText(child, text)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "RequestPopup"
        when: windowShown

        function init() {
            fakeBridge.answers = []
            fakeBridge.acks = 0
        }

        function test_questionAnswersTheChosenIndexOnce() {
            popup.open_("Title", "Message", ["One", "Two", "Three"], 0, "question")
            tryCompare(popup, "opened", true)
            var three = buttonWithText(popup.contentItem, "Three")
            verify(three !== null)
            mouseClick(three)
            tryCompare(popup, "visible", false)
            compare(fakeBridge.answers, [2])
            compare(fakeBridge.acks, 0)
        }

        function test_messageIsAcknowledged() {
            popup.open_("Title", "Done", [], 0, "message")
            tryCompare(popup, "opened", true)
            popup.answer(0)
            tryCompare(popup, "visible", false)
            compare(fakeBridge.acks, 1)
            compare(fakeBridge.answers, [])
        }

        function test_outsideTextIsNotRichText() {
            popup.open_("<b>chair</b>", "<a href='file:///etc/passwd'>x</a>", ["Ok"], 0, "question")
            tryCompare(popup, "opened", true)
            var texts = []
            function walk(item) {
                if (item.textFormat !== undefined && item.text !== undefined)
                    texts.push(item)
                for (var i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(popup.contentItem)
            var shown = 0
            for (var i = 0; i < texts.length; ++i) {
                if (texts[i].text.indexOf("<") === 0) {
                    compare(texts[i].textFormat, Text.PlainText)
                    shown += 1
                }
            }
            compare(shown, 2)
            popup.answer(0)
            tryCompare(popup, "visible", false)
        }
    }
}
