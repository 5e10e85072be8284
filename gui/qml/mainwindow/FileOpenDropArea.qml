import QtQuick 2.15

// Configuration files dropped onto the pane are opened, one after the
// other. A drag is taken only when every URL is a local ".kci" file (the
// test is case-sensitive); any other file refuses the whole drag.
DropArea {
    id: dropArea
    objectName: "fileOpenDropArea"

    property var collected: []

    function acceptsUrls(urls) {
        if (!urls || urls.length === 0)
            return false
        for (var i = 0; i < urls.length; ++i) {
            var url = urls[i].toString()
            if (url.indexOf("file:///") !== 0 || url.slice(-4) !== ".kci")
                return false
        }
        return true
    }
    // The URLs kept for the drop; false (and nothing kept) when refused.
    function collect(urls) {
        collected = acceptsUrls(urls) ? Array.prototype.slice.call(urls) : []
        return collected.length > 0
    }
    function openCollected() {
        for (var i = 0; i < collected.length; ++i)
            io.openFile(collected[i].toString())
        collected = []
    }

    onEntered: {
        if (!collect(drag.urls))
            drag.accepted = false
    }
    onExited: collected = []
    onDropped: openCollected()
}
