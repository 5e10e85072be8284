import QtQuick 2.15

// A text as tall as the tallest of the texts it may show, so that switching
// between them does not move what lies below. Needs a width.
Text {
    id: label
    property var stringlist: []

    wrapMode: Text.WordWrap
    height: tallest() + topPadding + bottomPadding

    function tallest() {
        var h = 0
        for (var i = 0; i < stringlist.length; ++i) {
            probe.text = stringlist[i]
            h = Math.max(h, probe.implicitHeight)
        }
        probe.text = ""
        return h
    }

    Text {
        id: probe
        visible: false
        width: label.width
        font: label.font
        wrapMode: Text.WordWrap
        textFormat: label.textFormat
    }
}
