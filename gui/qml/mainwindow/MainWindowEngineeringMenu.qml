import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import "."
import "../controls"

// "*HVR*": the engineers' entries, fixed English texts. Made only for a user
// whose highest level is at least HVR Engineering.
KivoMenu {
    id: menu
    objectName: "engineeringMenu"
    title: "*HVR*"

    // The MainWindowMenuBar.
    property var menuBar: null
    readonly property var win: menuBar ? menuBar.win : null
    readonly property bool engineer: menuBar !== null && menuBar.highest >= Enums.AccessLevel_HVREngineering
    readonly property bool liveDiagnosticsOpen: win !== null && win.liveDiagnosticsWindow !== null

    MenuItem {
        objectName: "showLogsEntry"
        action: menu.win ? menu.win.showLogsAction : null
    }
    MenuItem {
        objectName: "bluetoothBenchmarkEntry"
        text: "Bluetooth benchmark"
        enabled: menu.engineer
        onTriggered: menu.win.openWindow("mainwindow/BluetoothBenchmarkWindow.qml")
    }
    MenuItem {
        objectName: "liveDiagnosticsEntry"
        text: qsTrId("gui.title.live_diagnostics")
        enabled: menu.menuBar !== null && menu.menuBar.hasDocumentAndTab && !menu.liveDiagnosticsOpen
                 && (globalState.state === CommonDefs.ConnectionState_LiveUpdate
                     || globalState.state === CommonDefs.ConnectionState_BulkEdit)
        onTriggered: menu.win.openLiveDiagnostics()
    }
    MenuItem {
        objectName: "parameterValuesEntry"
        text: "Parameter Values"
        enabled: menu.engineer && menu.menuBar.hasDocumentAndTab
        onTriggered: menu.win.showDialog("tree/ParameterValuesDialog.qml", {sysHandle: menu.menuBar.handle})
    }
    KivoMenu {
        id: versionsMenu
        objectName: "migrationVersionsMenu"
        title: qsTrId("gui.dialog.configuration.convert.title")
        property var versions: []
        onAboutToShow: versions = menu.menuBar.hasDocumentAndTab
                                  ? io.availableMigrationVersions(menu.menuBar.tab.documentHandle) || [] : []
        Instantiator {
            model: versionsMenu.versions
            delegate: MenuItem {
                text: modelData
                onTriggered: io.migrateConfiguration(menu.menuBar.tab.documentHandle, modelData)
            }
            onObjectAdded: versionsMenu.insertItem(index, object)
            onObjectRemoved: versionsMenu.removeItem(object)
        }
    }
    MenuSeparator {}
    MenuItem {
        objectName: "decryptLogsEntry"
        text: "Decrypt logs"
        enabled: menu.engineer
        onTriggered: menu.win.fileDialog.showOpenDialog(qsTrId("gui.title.open_file"),
                                                        ["Kivo log files (*.kvo *.kvo?)"], false,
                                                        function (urls) { menu.win.decryptChosen(urls) })
    }
    MenuItem {
        objectName: "rescanFirmwareEntry"
        text: "Rescan For Firmware"
        enabled: menu.engineer
        onTriggered: io.importFirmware([])
    }
    MenuItem {
        objectName: "extractStringsEntry"
        text: "Extract Strings"
        enabled: menu.engineer && menu.menuBar.hasDocumentAndTab
        onTriggered: menu.win.fileDialog.showSaveDialog(qsTrId("gui.title.save_file_as"), ["*.csv"], "",
                                                        function (urls) { menu.win.extractChosen(urls) })
    }
}
