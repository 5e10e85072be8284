import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import "."
import "../controls"

// The main window's menus. The engineering menus ("*HVR*", "*Dev*") follow
// the highest access level: the key's level arrives with a connection, after
// the bar is made. Entries whose state depends on the current document are
// recomputed when their menu opens.
MenuBar {
    id: bar

    // The MainWindow.
    property var win: null

    readonly property bool lightboxShown: win ? win.lightboxShown : true
    readonly property int level: globalState.accessLevel
    readonly property int highest: globalState.highestAccessLevel
    readonly property int handle: win ? win.currentHandle : 0
    readonly property var tab: win ? win.currentTab : null
    readonly property bool hasDocument: handle !== 0
    readonly property bool hasDocumentAndTab: hasDocument && tab !== null
    readonly property bool isConnectionTab: win ? win.isConnectionTab : false
    readonly property bool hasEngineeringMenu: shownEngineeringMenu !== null
    readonly property bool hasDeveloperMenu: shownDeveloperMenu !== null
    property var shownEngineeringMenu: null
    property var shownDeveloperMenu: null

    font: Styles.body.font

    delegate: MenuBarItem {
        id: menuTitle
        objectName: menu ? menu.objectName + "Title" : ""
        enabled: menu ? menu.enabled : true
        // The bar keeps the last title current once its menu closes: it
        // shows plain again.
        Connections {
            target: menuTitle.menu
            function onClosed() { menuTitle.highlighted = false }
        }
    }

    // "*HVR*" from HVR Engineering, "*Dev*" after it for the developer; both
    // go when the level falls below theirs.
    function updateEngineeringMenus() {
        var engineering = highest >= Enums.AccessLevel_HVREngineering
        var developer = highest === Enums.AccessLevel_ZaDDeveloper
        if (shownDeveloperMenu && !developer) {
            removeMenu(shownDeveloperMenu)
            shownDeveloperMenu.destroy()
            shownDeveloperMenu = null
        }
        if (shownEngineeringMenu && !engineering) {
            removeMenu(shownEngineeringMenu)
            shownEngineeringMenu.destroy()
            shownEngineeringMenu = null
        }
        if (engineering && !shownEngineeringMenu) {
            shownEngineeringMenu = engineeringMenu.createObject(bar)
            if (shownDeveloperMenu)
                insertMenu(count - 1, shownEngineeringMenu)
            else
                addMenu(shownEngineeringMenu)
        }
        if (developer && !shownDeveloperMenu) {
            shownDeveloperMenu = developerMenu.createObject(bar)
            addMenu(shownDeveloperMenu)
        }
    }
    Component.onCompleted: updateEngineeringMenus()
    onHighestChanged: updateEngineeringMenus()

    // ---- File

    KivoMenu {
        id: fileMenu
        objectName: "fileMenu"
        title: qsTrId("gui.menu.file")
        enabled: !bar.lightboxShown
        property bool convertEnabled: false
        onAboutToShow: convertEnabled = bar.hasDocumentAndTab && bar.tab.migrateConfigurationAvailable()

        MenuItem { objectName: "openFileEntry"; action: bar.win ? bar.win.openFileAction : null }
        MenuItem {
            objectName: "importFirmwareEntry"
            text: qsTrId("gui.menu.import_firmware")
            onTriggered: bar.win.fileDialog.showOpenDialog(qsTrId("gui.title.import_firmware"), ["*.kfiz"], true,
                                                           function (urls) {
                if (urls.length > 0)
                    io.importFirmware(urls)
                else
                    bar.win.fileDialog.closeLightbox()
            })
        }
        MenuSeparator {}
        MenuItem { objectName: "saveEntry"; action: bar.win ? bar.win.saveAction : null }
        MenuItem { objectName: "saveAsEntry"; action: bar.win ? bar.win.saveAsAction : null }
        MenuItem {
            objectName: "exportCsvEntry"
            text: qsTrId("gui.menu.export_csv")
            enabled: bar.hasDocumentAndTab && bar.tab.hasParameters === true
            onTriggered: bar.win.fileDialog.showSaveDialog(qsTrId("gui.title.export_csv"), ["*.csv"], "",
                                                           function (urls) { bar.win.saveChosen(urls, ".csv") })
        }
        MenuItem {
            objectName: "convertEntry"
            readonly property bool shown: bar.tab !== null && bar.level >= Enums.AccessLevel_Dealer
            text: qsTrId("gui.dialog.configuration.convert.title")
            visible: shown
            height: visible ? implicitHeight : 0
            enabled: fileMenu.convertEnabled
            onTriggered: io.migrateConfiguration(bar.tab.documentHandle)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "createBundleEntry"
            text: qsTrId("gui.menu.create_bundle_file")
            visible: bar.level >= Enums.AccessLevel_OEM
            height: visible ? implicitHeight : 0
            enabled: bar.level >= Enums.AccessLevel_OEM
            onTriggered: bar.win.showDialog("bundle/CreateBundleDialog.qml", {fileDialog: bar.win.fileDialog})
        }
        MenuItem {
            objectName: "openBundleEntry"
            text: qsTrId("gui.menu.open_bundle_file")
            onTriggered: bar.win.fileDialog.showOpenDialog(qsTrId("gui.title.open_file"), ["*.kcb"], false,
                                                           function (urls) {
                bar.win.fileDialog.closeLightbox()
                if (urls.length > 0)
                    bar.win.showDialog("bundle/ViewBundleDialog.qml",
                                       {bundleFileName: String(urls[0]), fileDialog: bar.win.fileDialog})
            })
        }
        MenuSeparator {}
        MenuItem { objectName: "quitEntry"; action: bar.win ? bar.win.quitAction : null }
    }

    // ---- Edit

    KivoMenu {
        id: editMenu
        objectName: "editMenu"
        title: qsTrId("gui.menu.edit")
        enabled: !bar.lightboxShown && bar.hasDocument
        property var channels: []
        property var modules: null
        onAboutToShow: {
            var h = bar.tab ? bar.tab.documentHandle : bar.handle
            channels = io.addableChannels(h)
            modules = io.addableModules(h)
        }
        readonly property bool inLiveEdit: io.isConnectionDocument(bar.handle)
                                           && globalState.state === CommonDefs.ConnectionState_LiveUpdate

        MenuItem {
            objectName: "addModuleEntry"
            text: qsTrId("gui.menu.add.module")
            enabled: editMenu.modules !== null && bar.highest >= Enums.AccessLevel_OEM
            onTriggered: bar.win.showDialog("controller/AddModuleDialog.qml", {
                sysHandle: bar.handle, addableModuleModel: editMenu.modules, inLiveEdit: editMenu.inLiveEdit
            })
        }
        Instantiator {
            model: editMenu.channels
            delegate: MenuItem {
                text: modelData.name
                enabled: modelData.enabled
                onTriggered: {
                    if (editMenu.inLiveEdit)
                        io.setLiveUpdate(false)
                    io.addChannel(bar.handle, modelData.value, modelData.moduleKey, false)
                }
            }
            onObjectAdded: editMenu.insertItem(index + 1, object)
            onObjectRemoved: editMenu.removeItem(object)
        }
    }

    // ---- Calibrate

    KivoMenu {
        id: calibrateMenu
        objectName: "calibrateMenu"
        title: qsTrId("gui.menu.calibrate")
        enabled: !bar.lightboxShown
        property bool alcEnabled: false
        property var joysticks: []
        readonly property bool chairReady: globalState.connected && bar.hasDocument && bar.isConnectionTab
        onAboutToShow: {
            alcEnabled = bar.win.isAlcTuningAllowed && chairReady && bar.tab.isALCEnabled()
            joysticks = bar.tab ? io.shapeableJoysticks(bar.tab.documentHandle) : []
        }

        MenuItem {
            objectName: "alcTuningEntry"
            text: qsTrId("gui.menu.alc_tuning_calibration")
            visible: bar.win ? bar.win.isAlcTuningAllowed : false
            height: visible ? implicitHeight : 0
            enabled: calibrateMenu.alcEnabled
            onTriggered: bar.win.showDialog("tuning/ALCTuningDialog.qml", {hasSimulationActivated: false})
        }
        MenuItem {
            objectName: "gyroTuningEntry"
            text: qsTrId("gui.menu.gyro_tuning_calibration")
            visible: bar.win ? bar.win.isGyroTuningAllowed : false
            height: visible ? implicitHeight : 0
            enabled: bar.win !== null && bar.win.isGyroTuningAllowed && calibrateMenu.chairReady
            onTriggered: bar.win.showDialog("tuning/GyroTuningDialog.qml", {hasSimulationActivated: false})
        }
        MenuItem {
            objectName: "sipAndPuffEntry"
            text: qsTrId("gui.menu.sip_and_puff")
            enabled: bar.level >= Enums.AccessLevel_Dealer && calibrateMenu.chairReady
            onTriggered: bar.win.showDialog("tuning/SipAndPuffDialog.qml", {documentHandle: bar.handle})
        }
        KivoMenu {
            id: joystickMenu
            objectName: "joystickShapingMenu"
            title: qsTrId("gui.menu.joystick_shaping")
            enabled: !bar.lightboxShown && bar.win !== null && bar.win.isJoystickShapingAllowed && calibrateMenu.joysticks.length > 0
                     && calibrateMenu.chairReady
            Instantiator {
                model: calibrateMenu.joysticks
                delegate: MenuItem {
                    text: modelData.name
                    onTriggered: bar.win.showDialog("tuning/JoystickShapingDialog.qml", {
                        documentHandle: bar.handle, nodeId: modelData.node_id, inputName: modelData.name
                    })
                }
                onObjectAdded: joystickMenu.insertItem(index, object)
                onObjectRemoved: joystickMenu.removeItem(object)
            }
        }
    }

    // ---- View

    KivoMenu {
        objectName: "viewMenu"
        title: qsTrId("gui.menu.view")
        enabled: !bar.lightboxShown

        MenuItem {
            objectName: "displayingAsEntry"
            text: qsTrId("gui.menu.displaying_as").arg(EnumerationToString.accessLevelToString(bar.level))
            enabled: false
        }
        MenuSeparator {
            visible: bar.highest >= Enums.AccessLevel_OEM
            height: visible ? implicitHeight : 0
        }
        MenuItem {
            objectName: "viewAsDeveloperEntry"
            text: "View as Developer"
            checkable: true
            checked: bar.level === Enums.AccessLevel_ZaDDeveloper
            visible: bar.highest === Enums.AccessLevel_ZaDDeveloper
            height: visible ? implicitHeight : 0
            enabled: bar.highest === Enums.AccessLevel_ZaDDeveloper
            onTriggered: io.setTemporaryAccessLevel(Enums.AccessLevel_ZaDDeveloper)
        }
        ViewAsMenuItem { objectName: "viewAsEngineeringEntry"; accessLevel: Enums.AccessLevel_HVREngineering }
        ViewAsMenuItem { objectName: "viewAsOemEntry"; accessLevel: Enums.AccessLevel_OEM }
        ViewAsMenuItem {
            objectName: "viewAsDealerEntry"
            accessLevel: Enums.AccessLevel_Dealer
            visible: bar.highest >= Enums.AccessLevel_OEM
            enabled: bar.highest >= Enums.AccessLevel_OEM
            height: visible ? implicitHeight : 0
        }
        ViewAsMenuItem {
            objectName: "viewAsAnyEntry"
            accessLevel: Enums.AccessLevel_Any
            visible: bar.highest >= Enums.AccessLevel_HVREngineering
            enabled: bar.highest >= Enums.AccessLevel_HVREngineering
            height: visible ? implicitHeight : 0
        }
    }

    // ---- Help

    KivoMenu {
        objectName: "helpMenu"
        title: qsTrId("gui.menu.help")
        enabled: !bar.lightboxShown

        MenuItem {
            objectName: "checkForUpdatesEntry"
            text: qsTrId("gui.menu.check_for_updates")
            onTriggered: io.checkForUpdates()
        }
        MenuItem {
            objectName: "internetSettingsEntry"
            text: qsTrId("gui.menu.internet_settings")
            onTriggered: bar.win.showDialog("periphery/InternetSettingsDialog.qml")
        }
        MenuItem {
            objectName: "setLanguageEntry"
            text: qsTrId("gui.menu.set_language")
            onTriggered: bar.win.showDialog("periphery/SetLanguageDialog.qml")
        }
        MenuItem {
            objectName: "enterFugModeEntry"
            text: qsTrId("gui.menu.enter_fug_mode")
            enabled: globalState.connected
            onTriggered: {
                bar.win._rebootToFugPending = true
                io.rebootInFirmwareUpgradeMode()
            }
        }
        MenuSeparator {}
        MenuItem {
            objectName: "supportRequestEntry"
            text: qsTrId("gui.menu.support_request")
            onTriggered: bar.win.showDialog("logs/SaveLogs.qml")
        }
        MenuSeparator {}
        MenuItem {
            objectName: "aboutEntry"
            text: qsTrId("gui.menu.about")
            onTriggered: bar.win.showDialog("periphery/AboutDialog.qml")
        }
    }

    // ---- the engineering menus (fixed English texts)

    Component {
        id: engineeringMenu
        MainWindowEngineeringMenu { menuBar: bar }
    }

    Component {
        id: developerMenu
        MainWindowDeveloperMenu { menuBar: bar }
    }
}
