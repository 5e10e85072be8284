import QtQuick 2.15

// One loop at a time, restarted whenever it stops, so the loop seam does
// not flicker.
AnimatedSprite {
    id: sprite
    property bool flickerBugFix: true
    loops: 1
    onRunningChanged: if (!running && flickerBugFix) restartLater.start()
    Timer { id: restartLater; interval: 0; onTriggered: sprite.restart() }
}
