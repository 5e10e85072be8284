import QtQuick 2.15

// A text as tall as the tallest of the texts it may show, so that switching
// between them does not move what lies below. Needs a width; all texts
// share its font.
Text {
    id: label
    property var stringlist: []

    wrapMode: Text.WordWrap
    height: probes.tallest + topPadding + bottomPadding

    Item {
        id: probes
        visible: false
        property real tallest: {
            var h = 0
            for (var i = 0; i < repeater.count; ++i) {
                var probe = repeater.itemAt(i)
                if (probe)
                    h = Math.max(h, probe.implicitHeight)
            }
            return h
        }
        Repeater {
            id: repeater
            model: label.stringlist
            Text {
                width: label.width
                font: label.font
                wrapMode: Text.WordWrap
                textFormat: label.textFormat
                text: modelData
            }
        }
    }
}
