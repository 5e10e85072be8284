import QtQuick 2.15

// The item that starts an engine task: on the next turn of the event loop,
// after it is on the stack, so a double click cannot start it twice. The
// task's success takes it off and reports a failure through the light box.
Item {
    id: ioAction

    property var action: null
    property bool acceptEventAccepted: true
    property var stackTopCallbacks: []
    property int _internal_type: 0

    signal accept()

    function success(rc) {
        var box = lightbox
        accept()
        box.success(rc)
    }

    Timer {
        interval: 0
        running: true
        onTriggered: if (ioAction.action) ioAction.action()
    }
}
