import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import "."
import "../controls"

// "*Dev*": the developers' entries, fixed English texts. Made only for a
// user whose highest level is Developer.
KivoMenu {
    id: menu
    objectName: "developerMenu"
    title: "*Dev*"

    // The MainWindowMenuBar.
    property var menuBar: null
    readonly property var win: menuBar ? menuBar.win : null
    readonly property bool developer: menuBar !== null && menuBar.highest === Enums.AccessLevel_ZaDDeveloper
    readonly property bool tuningShown: win !== null && (win.isAlcTuningAllowed || win.isGyroTuningAllowed)

    MenuItem {
        objectName: "clearStoreEntry"
        text: "Clear Store"
        onTriggered: io.clearStore()
    }
    MenuSeparator {}
    MenuItem {
        objectName: "reloadQmlEntry"
        text: "Reload QML"
        enabled: globalState.isDebug()
        onTriggered: menu.win.reloadQml()
    }
    MenuSeparator {}
    MenuItem {
        objectName: "simulatedAlcTuningEntry"
        text: qsTrId("gui.menu.alc_tuning_calibration")
        visible: menu.win !== null && menu.win.isAlcTuningAllowed
        height: visible ? implicitHeight : 0
        enabled: menu.win !== null && menu.win.isAlcTuningAllowed
        onTriggered: menu.win.showDialog("tuning/ALCTuningDialog.qml", {hasSimulationActivated: true})
    }
    MenuItem {
        objectName: "simulatedGyroTuningEntry"
        text: qsTrId("gui.menu.gyro_tuning_calibration")
        visible: menu.win !== null && menu.win.isGyroTuningAllowed
        height: visible ? implicitHeight : 0
        enabled: menu.win !== null && menu.win.isGyroTuningAllowed
        onTriggered: menu.win.showDialog("tuning/GyroTuningDialog.qml", {hasSimulationActivated: true})
    }
    MenuSeparator {
        visible: menu.tuningShown
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        objectName: "showSystemSummaryEntry"
        text: "Show System Summary"
        enabled: menu.developer && menu.menuBar.hasDocument
        onTriggered: menu.win.showDialog("summary/NewSystemSummaryDialog.qml", {
            sysHandle: menu.menuBar.handle, allowFUG: globalState.connected
        })
    }
    MenuItem {
        objectName: "dumpParametersEntry"
        text: "Dump Parameters"
        enabled: menu.developer && menu.menuBar.hasDocument
        onTriggered: io.dumpParameters(menu.menuBar.tab ? menu.menuBar.tab.documentHandle : menu.menuBar.handle)
    }
    MenuItem {
        objectName: "crashEntry"
        text: "Crash"
        enabled: menu.developer
        onTriggered: io.crash()
    }
}
