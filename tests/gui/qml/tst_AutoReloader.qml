import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/controls"
import "qrc:/gui/periphery"

// The reload action and its loaders: from the resources F5 unloads nothing
// (its console lines are checked on the program's own cache, in
// ReloadActionTest); from disk every loader drops and remakes its item; a
// burst of file changes triggers once.
Item {
    id: scene
    width: 300
    height: 200

    // Stands in for the program's cache, which never reports disk sources.
    QtObject {
        id: componentcache
        property bool fromDisk: false
        property int clears: 0
        function componentsSourcedFromDisk() { return fromDisk }
        function clear() { clears += 1 }
    }
    QtObject {
        id: bridge
        signal sourceFileChanged()
    }

    AutoReloaderAction {
        id: action
        watched: bridge
    }
    AutoReloader {
        id: loader
        sourceAction: action
        source: "qrc:/gui/controls/Spacer.qml"
    }

    SignalSpy { id: triggered; target: action; signalName: "triggered" }
    SignalSpy { id: unloads; target: action; signalName: "unload" }
    SignalSpy { id: reloads; target: action; signalName: "reload" }

    TestCase {
        name: "AutoReloader"
        when: windowShown

        function init() {
            componentcache.fromDisk = false
            componentcache.clears = 0
            triggered.clear()
            unloads.clear()
            reloads.clear()
            tryCompare(loader, "status", Loader.Ready)
        }

        function test_f5FromTheResourcesOnlySaysWhy() {
            var before = loader.item
            scene.forceActiveFocus()
            keyClick(Qt.Key_F5)
            compare(triggered.count, 1)
            compare(unloads.count, 0)
            compare(componentcache.clears, 0)
            compare(loader.item, before, "no page is unloaded")
        }

        function test_fromDiskEveryLoaderMakesItsItemAnew() {
            componentcache.fromDisk = true
            var before = loader.item
            var item = null
            var cleared = -1
            unloads.target = null
            action.unload.connect(function () { cleared = componentcache.clears })
            action.trigger()
            compare(cleared, 0, "the cache is cleared after the unload")
            compare(componentcache.clears, 1)
            compare(reloads.count, 1)
            compare(loader.source, "qrc:/gui/controls/Spacer.qml")
            tryCompare(loader, "status", Loader.Ready)
            verify(loader.item !== null)
            verify(loader.item !== before, "a new item")
            unloads.target = action
        }

        function test_aBurstOfChangesTriggersOnce() {
            for (var i = 0; i < 5; ++i) {
                bridge.sourceFileChanged()
                wait(10)
            }
            compare(triggered.count, 0, "not before the burst is over")
            tryCompare(triggered, "count", 1, 1000)
            wait(150)
            compare(triggered.count, 1)
        }
    }
}
