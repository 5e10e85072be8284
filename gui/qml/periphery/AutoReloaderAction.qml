import QtQuick 2.15
import QtQuick.Controls 2.15

// The developer's "Reload QML" (F5): every AutoReloader bound to it drops
// its item, the component cache is cleared, and they load again. Only
// components loaded from the source folder can be reloaded; from the
// resources the action says so and stops. A burst of source file changes
// from `watched` (within 50 ms) triggers it once.
Action {
    id: action

    // An object with a sourceFileChanged signal (the bridge); null: none.
    property var watched: null
    readonly property alias pending: debounce.running

    signal unload()
    signal reload()

    text: "Reload QML"
    shortcut: "F5"

    onTriggered: {
        console.log("Auto reload triggered")
        if (!componentcache.componentsSourcedFromDisk()) {
            console.error("Can not reload components (not loaded from disk). "
                          + "Build with KIVO_LOAD_RESOURCES_FROM_DISK to load them from the source folder.")
            return
        }
        unload()
        componentcache.clear()
        reload()
    }

    property Timer debounce: Timer {
        id: debounce
        interval: 50
        onTriggered: action.trigger()
    }
    property Connections watcher: Connections {
        target: action.watched
        ignoreUnknownSignals: true
        function onSourceFileChanged() { debounce.restart() }
    }
}
