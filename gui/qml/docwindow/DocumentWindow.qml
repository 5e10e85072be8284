import QtQuick 2.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../mainwindow"

// One document tab: a connected chair or an opened configuration file. The
// program is walked in three levels (menu, second menu, page); the search
// box filters them all. Every view loaded inside reads the names declared
// here (documentHandle, documentType, liveEditMode, bulkEditMode, the
// feature flags, parameterController, navigation).
Rectangle {
    id: documentWindow
    objectName: "documentWindow"
    color: "white"

    readonly property var document_type: ({invalid: 0, connection: 1, file: 2})
    property int documentHandle: 0
    property int documentType: document_type.invalid
    property var systemProxy: null
    readonly property string title: systemProxy ? systemProxy.name || "" : ""
    readonly property bool isConnection: documentType === document_type.connection
    readonly property int connectionState: globalState ? globalState.state : 0
    readonly property bool liveEditMode: isConnection && connectionState === CommonDefs.ConnectionState_LiveUpdate
    readonly property bool bulkEditMode: connectionState === CommonDefs.ConnectionState_BulkEdit
                                         || documentType === document_type.file

    // Re-read on documentRead for this handle (a read of the chair may
    // bring another program).
    property bool hasParameters: false
    property bool supportsChairConfigV1: false
    property bool supportsGyro: false
    property bool supportsLighting: false
    property bool supportsMotion: false
    property bool supportsStats: false
    property bool supportsFunctionModification: false
    property bool supportsProfileModification: false
    property bool supportsConstrainedNavigation: false
    property bool supportsFlexibleNavigation: false
    property bool supportsFixedNavigation: false
    property bool supportsHID: false
    property bool supportsUtility: false
    property bool systemSupportsSwitchControl: false
    property bool isFYX6xxModulePresent: false
    // Whether the live-diagnostics window is open; the main window answers
    // the request to open it.
    property bool liveDiagnosticsOpen: false
    signal liveDiagnosticsRequested()

    readonly property color subMenuColor: secondMenu.hasContents ? Colours.secondMenu.headerBg : Colours.mainToolbar.line
    readonly property int subMenuWidth: 240
    readonly property int leftPanelWidth: 270
    readonly property alias subMenuContextToolbarLoader: toolbar.subMenuContextToolbarLoader
    // The search text the tree was last filtered with.
    property string appliedFilter: ""
    readonly property bool filterIsActive: appliedFilter !== ""
    // A one-letter search marks thousands of nodes of a large program; the
    // filter follows the typing after a pause, and at once when emptied.
    function applyFilter() {
        filterDelay.stop()
        if (appliedFilter === searchBox.text)
            return
        appliedFilter = searchBox.text
        controller.setFilter(appliedFilter)
    }
    Timer {
        id: filterDelay
        objectName: "filterDelay"
        interval: 200
        onTriggered: documentWindow.applyFilter()
    }

    readonly property QtObject navigation: QtObject {
        objectName: "navigation"
        property int menuUID: 0
        property int submenuUID: 0
        function updateSubmenuUID(uid) {
            if (submenuUID !== uid)
                submenuUID = uid
        }
    }

    function setup(handle) {
        console.log("setup tab: " + handle)
        documentType = io.isConnectionDocument(handle) ? document_type.connection : document_type.file
        systemProxy = io.getSystemProxy(handle)
        documentHandle = handle
    }
    function migrateConfigurationAvailable() { return io.migrateConfigurationAvailable(documentHandle) }
    function isALCEnabled() {
        return globalState.accessLevel === Enums.AccessLevel_Dealer ? io.isALCEnabled(documentHandle) : true
    }

    function readFeatures() {
        var h = documentHandle
        if (h === 0)
            return
        hasParameters = io.systemHasParameters(h)
        supportsChairConfigV1 = io.systemSupportsFeature(h, Enums.Feature_ChairConfiguration, Enums.ChairConfigVersion_V1)
        supportsGyro = io.systemSupportsGyro(h)
        supportsLighting = io.systemSupportsLighting(h)
        supportsMotion = io.systemSupportsMotion(h)
        supportsStats = io.systemSupportsStats(h)
        supportsFunctionModification = io.systemSupportsFunctionModification(h)
        supportsProfileModification = io.systemSupportsProfileModification(h)
        supportsConstrainedNavigation = io.systemSupportsConstrainedNavigation(h)
        supportsFlexibleNavigation = io.systemSupportsFlexibleNavigation(h)
        supportsFixedNavigation = io.systemSupportsFixedNavigation(h)
        supportsHID = io.systemSupportsHID(h)
        supportsUtility = io.systemSupportsUtility(h)
        systemSupportsSwitchControl = io.systemSupportsSwitchControl(h)
        isFYX6xxModulePresent = io.isFYX6xxModulePresent(h)
    }
    onDocumentHandleChanged: readFeatures()

    Connections {
        target: io
        ignoreUnknownSignals: true
        function onDocumentRead(handle) {
            if (handle === documentWindow.documentHandle)
                documentWindow.readFeatures()
        }
    }

    ParameterModelController {
        id: controller
        objectName: "parameterController"
        kivoEngine: kivoEngineInstance
        handle: documentWindow.documentHandle

        property var programName: null
        property var systemName: null
        readonly property string programNameDisplayValue: wrapperText(programName, "displayvalue")
        readonly property string programNamePlaceholderValue: wrapperText(programName, "placeholdervalue")
        readonly property string systemNameDisplayValue: wrapperText(systemName, "displayvalue")
        readonly property string systemNamePlaceholderValue: wrapperText(systemName, "placeholdervalue")

        function wrapperText(wrapper, name) {
            if (!wrapper)
                return ""
            var value = wrapper[name]
            return value === undefined || value === null ? "" : String(value)
        }
        function requestWrappers() {
            programName = getProgramName()
            systemName = getSystemName()
        }
        Component.onCompleted: requestWrappers()
        onControllerRefreshed: requestWrappers()
    }
    property alias parameterController: controller

    DocumentPageChooser { id: chooser }

    MainToolbar {
        id: toolbar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 47
        file: false
        multipleConfigs: false
        leftPanelWidth: documentWindow.leftPanelWidth
    }

    Row {
        id: body
        anchors.top: toolbar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Rectangle {
            id: leftPanel
            objectName: "leftPanel"
            width: documentWindow.leftPanelWidth
            height: parent.height
            color: "#F2F2F2"

            DocumentWindow_LeftMenuHeader {
                id: header
                anchors.top: parent.top
                width: parent.width
                height: 80
            }
            ParameterTreeMenu {
                id: menu
                anchors.top: header.bottom
                anchors.bottom: searchBox.top
                anchors.bottomMargin: 10
                width: parent.width
                filterIsActive: documentWindow.filterIsActive
                onSelectedUIDChanged: navigation.menuUID = selectedUID
            }
            Rectangle {
                anchors.right: menu.right
                anchors.top: menu.top
                anchors.bottom: menu.bottom
                width: 1
                gradient: Gradient {
                    GradientStop { position: 0; color: documentWindow.subMenuColor }
                    GradientStop { position: 1; color: "#F2F2F2" }
                }
            }
            TextFilterBox {
                id: searchBox
                objectName: "searchBox"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 10
                width: parent.width
                height: 30
                bottomSepVisible: false
                placeholderText: qsTrId("gui.input.placeholder.parameters_filter")
                onTextChanged: text === "" ? documentWindow.applyFilter() : filterDelay.restart()
            }
        }

        ParameterTreeSecondMenu {
            id: secondMenu
            height: parent.height
            filterIsActive: documentWindow.filterIsActive
        }

        Loader {
            id: mainArea
            objectName: "mainArea"
            width: body.width - leftPanel.width - secondMenu.width
            height: parent.height
            readonly property int shownUID: navigation.submenuUID
            property string page: ""
            function choose() {
                var uid = navigation.submenuUID
                page = uid === 0 ? "" : chooser.pageFor(controller.data(uid, "treedisplaytype", -1),
                                                         controller.data(uid, "identifier", -1))
            }
            onShownUIDChanged: choose()
            // pages are named by their path under the QML root
            source: page === "" ? "" : "../" + page
            onStatusChanged: {
                if (status === Loader.Error)
                    console.error("cannot load the page " + page)
            }
            // A page takes whichever of the window's names it declares.
            function share(name) {
                if (item[name] !== undefined)
                    item[name] = Qt.binding(function () { return documentWindow[name] })
            }
            onLoaded: {
                if (item.baseUID !== undefined)
                    item.baseUID = Qt.binding(function () { return navigation.submenuUID })
                var names = ["filterIsActive", "documentHandle", "documentType", "parameterController",
                             "supportsStats", "liveEditMode", "liveDiagnosticsOpen"]
                names.forEach(share)
                if (item.liveDiagnosticsRequested)
                    item.liveDiagnosticsRequested.connect(documentWindow.liveDiagnosticsRequested)
            }
            Connections {
                target: documentWindow
                enabled: mainArea.page === "tree/ParameterTreeScreen.qml" && mainArea.item !== null
                function onAppliedFilterChanged() {
                    if (mainArea.item && mainArea.item.searchStringChanged)
                        mainArea.item.searchStringChanged()
                }
            }
        }
    }

    FileOpenDropArea {
        anchors.fill: parent
        enabled: typeof lightbox === "undefined" || !lightbox.visible
        z: -1
    }
}
