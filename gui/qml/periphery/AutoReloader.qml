import QtQuick 2.15

// A loader that its reload action can empty and fill again, so that its
// item is made anew from the file.
Loader {
    id: loader

    property var sourceAction: null
    property url rememberedSource: ""

    Connections {
        target: loader.sourceAction
        ignoreUnknownSignals: true
        function onUnload() {
            console.log("unloading: " + loader.source)
            loader.rememberedSource = loader.source
            loader.source = ""
        }
        function onReload() {
            console.log("reloading: " + loader.rememberedSource)
            loader.source = loader.rememberedSource
        }
    }
}
