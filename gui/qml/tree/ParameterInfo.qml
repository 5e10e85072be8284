import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// A developer's window of one tree row's properties: name, a colon, a tab
// and the value, one a line; internal and empty entries are left out.
Window {
    id: info
    objectName: "parameterInfoWindow"
    width: 400
    height: 600
    title: "Dev Info"

    property var rowProperties: ({})

    function lines() {
        var result = []
        for (var key in rowProperties) {
            if (key.charAt(0) === "_" || key.charAt(0) !== key.charAt(0).toLowerCase())
                continue
            var value = rowProperties[key]
            if (value === undefined || value === null || typeof value === "function")
                continue
            var text = String(value)
            if (text === "" || text === "undefined")
                continue
            result.push(key + ":\t" + text)
        }
        return result
    }

    ListView {
        anchors.fill: parent
        anchors.margins: 10
        clip: true
        model: info.lines()
        delegate: Text {
            height: 25
            text: modelData
            textFormat: Text.PlainText
            font: Styles.caption2.font
        }
        ScrollBar.vertical: ScrollBar {}
    }
}
