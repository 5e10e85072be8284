import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/periphery"
import "qrc:/gui/controls"

// The confirmation of a support request in an engineering-sample build:
// the note goes to the crash-reporting service (an empty one too) and the
// field is cleared; the file name stays text.
Item {
    id: scene
    width: 700
    height: 500

    QtObject {
        id: recorder
        property var events: []
        function sendSentryEvent(info, logger) { events = events.concat([[info, logger]]) }
    }

    Component {
        id: confirmation
        SupportRequestConfirmation {
            anchors.fill: parent
            engSample: true
            reporter: recorder
            filename: "/logs/<i>x</i>.kvo"
        }
    }

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "SupportRequestConfirmation"
        when: windowShown

        function test_sendsTheNoteAndClearsTheField_data() {
            return [
                { tag: "a note", note: "Chair stops <b>at once</b>" },
                { tag: "empty", note: "" },
            ]
        }
        function test_sendsTheNoteAndClearsTheField(data) {
            recorder.events = []
            var dialog = createTemporaryObject(confirmation, scene)
            var note = findByName(dialog, "supportNote")
            verify(note.visible)
            compare(note.maximumLength, 8192)
            note.text = data.note
            mouseClick(findByName(dialog, "supportSend"))
            compare(recorder.events, [[data.note, "support_request"]])
            compare(note.text, "")
            verify(findByName(dialog, "supportEmail").text.indexOf("&lt;i&gt;x&lt;/i&gt;") >= 0)
            verify(findByName(dialog, "supportPrivacy").visible)
        }

        // The privacy link takes its address from the one named site and
        // has the look of every link.
        function test_privacyLinkPointsAtTheSite() {
            var dialog = createTemporaryObject(confirmation, scene)
            var text = findByName(dialog, "supportPrivacy").text
            verify(Links.privacy.indexOf(Links.site) === 0)
            verify(text.indexOf("href=\"" + Links.privacy + "\"") >= 0, text)
            verify(text.indexOf("text-decoration: underline") >= 0, text)
            verify(text.indexOf("color:" + Colours.link) >= 0, text)
            verify(text.indexOf("%1") < 0, text)
        }
    }
}
