import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/devices"

// Rows of the device list over a scripted model: names and serials from
// outside stay plain text, the second line and the access tag follow the
// row's serial and level, and Return or a double click ask to connect.
Item {
    id: scene
    width: 500
    height: 300

    ListModel {
        id: keys
        Component.onCompleted: {
            var when = new Date(2026, 0, 2, 3, 4)
            append({ name: "<b>Bold</b> chair", serial: "%2-77", macAddress: "02:11:22:33:44:01", auth: 32,
                     lastConnected: when })
            append({ name: "Dealer key", serial: "SER-1", macAddress: "02:11:22:33:44:02", auth: 16,
                     lastConnected: when })
            append({ name: "Engineering key", serial: "", macAddress: "02:11:22:33:44:03", auth: 64,
                     lastConnected: when })
            append({ name: "Found key", serial: "", macAddress: "02:11:22:33:44:04", auth: 0,
                     lastConnected: when })
        }
    }

    property var requests: []

    ListView {
        id: list
        anchors.fill: parent
        model: keys
        delegate: DeviceDelegate {
            onConnectRequested: scene.requests = scene.requests.concat([macAddress])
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
        name: "DeviceDelegate"
        when: windowShown

        function row(index) {
            return findByName(list.contentItem, "deviceDelegate_" + index)
        }

        function test_tagsAndSecondLineFollowTheRow_data() {
            return [
                { tag: "OEM key with a serial", index: 0, image: "tag-oem.png", unknown: false },
                { tag: "dealer key", index: 1, image: "tag-dealer.png", unknown: false },
                { tag: "engineering key without serial", index: 2, image: "tag-hvr.png", unknown: true },
                { tag: "key of no level", index: 3, image: "tag-unknown.png", unknown: true },
            ]
        }
        function test_tagsAndSecondLineFollowTheRow(data) {
            var r = row(data.index)
            verify(r)
            var tag = findByName(r, "deviceTag")
            verify(String(tag.source).endsWith(data.image), String(tag.source))
            var second = findByName(r, "deviceSerial")
            if (data.unknown)
                compare(second.text, qsTrId("gui.general.unknown"))
            else
                verify(second.text.indexOf(keys.get(data.index).serial) >= 0, second.text)
        }

        function test_outsideTextsArePlain() {
            var r = row(0)
            var name = findByName(r, "deviceName")
            compare(name.textFormat, Text.PlainText)
            compare(name.text, "<b>Bold</b> chair")
            var second = findByName(r, "deviceSerial")
            compare(second.textFormat, Text.PlainText)
            // A "%2" in the serial is not taken for the date's place.
            verify(second.text.indexOf("%2-77") >= 0, second.text)
            verify(second.text.indexOf("2026") >= 0 || second.text.indexOf("26") >= 0, second.text)
        }

        function test_doubleClickAndReturnAskToConnect() {
            scene.requests = []
            var r = row(1)
            mouseDoubleClickSequence(r, r.width / 2, r.height / 2)
            compare(scene.requests, ["02:11:22:33:44:02"])
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Return)
            compare(scene.requests, ["02:11:22:33:44:02", "02:11:22:33:44:02"])
        }
    }
}
