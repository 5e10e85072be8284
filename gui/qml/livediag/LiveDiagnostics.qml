import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import KivoQmlTypes 1.0
import hvr.CommonDefs 1.0
import "."

// The live-diagnostics window: a tab per screen over the page of that
// screen. Once the session has ended (the window closes or the chair's
// connection state changes) it stays on the error page.
Window {
    id: window

    property int documentHandle: 0
    // The engine; the main window hands in kivoEngineInstance.
    property var kivoEngine: typeof kivoEngineInstance !== "undefined" ? kivoEngineInstance : null
    property int preferredChartWidth: 360
    property int preferredChartHeight: 360
    property bool hasSessionEnded: false
    readonly property alias model: ldModel
    readonly property int shownScreen: shownTab ? shownTab.ldScreen : -1
    property var shownTab: driveTab

    signal closed()

    objectName: "liveDiagnosticsWindow"
    title: qsTrId("gui.title.live_diagnostics")
    // Never below the minimum size, which is larger than the first size.
    width: Math.max(700, minimumWidth)
    height: Math.max(500, minimumHeight)
    minimumWidth: 974
    minimumHeight: 2 * preferredChartHeight
    visible: true
    color: "white"

    LiveDiagnosticsModel {
        id: ldModel
        objectName: "liveDiagnosticsModel"
        handle: window.documentHandle
        kivoEngine: window.kivoEngine
        screenType: CommonDefs.LD_Drive
    }

    function connectionIsLive() {
        if (typeof globalState === "undefined" || !globalState)
            return false
        return globalState.state === CommonDefs.ConnectionState_LiveUpdate
                || globalState.state === CommonDefs.ConnectionState_BulkEdit
    }

    function tabOfScreen(screen) {
        for (var i = 0; i < tabs.children.length; ++i) {
            var tab = tabs.children[i]
            if (tab.ldScreen === screen)
                return tab
        }
        return null
    }

    // The page of the screen the model holds: the tab's page when the
    // screen has rows, else the page without streams.
    function showScreen(screen) {
        var tab = tabOfScreen(screen)
        if (!tab)
            return
        shownTab = tab
        if (tab.model && tab.model.rowCount() > 0)
            pages.setSource(tab.source, {modelToUse: tab.model})
        else
            pages.setSource("LiveDiagnosticsNoneAvailable.qml", {screenName: tab.text})
    }

    function selectTab(tab) {
        if (hasSessionEnded)
            return
        ldModel.setScreenType(tab.ldScreen)
        // The start of the new session may have waited: the window may
        // have ended its session or chosen another screen meanwhile.
        if (hasSessionEnded)
            return
        showScreen(ldModel.screenType)
    }

    function endLiveDiagSession() {
        pages.setSource("LiveDiagnosticsError.qml")
        hasSessionEnded = true
        ldModel.endSession()
    }

    onClosing: {
        endLiveDiagSession()
        window.closed()
    }

    Connections {
        target: typeof io !== "undefined" ? io : null
        function onConnectionStateChanged() { window.endLiveDiagSession() }
        function onDocumentClosed(handle) {
            if (handle === window.documentHandle)
                window.close()
        }
    }
    Connections {
        target: typeof globalState !== "undefined" ? globalState : null
        function onStateChanged() {
            if (!window.connectionIsLive())
                window.endLiveDiagSession()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            id: tabs
            objectName: "tabBar"
            Layout.fillWidth: true
            enabled: !window.hasSessionEnded

            LiveDiagnosticsTabButton {
                id: driveTab
                objectName: "tab0"
                index: 0
                text: qsTrId("gui.live_diagnostics.title.drive")
                ldScreen: CommonDefs.LD_Drive
                model: ldModel.driveViewModel
                source: "LiveDiagnosticsSimpleMeasurementNoSections.qml"
                selected: window.shownTab === this
                onClicked: window.selectTab(this)
            }
            LiveDiagnosticsTabButton {
                objectName: "tab1"
                index: 1
                text: qsTrId("gui.live_diagnostics.title.actuator_channels")
                ldScreen: CommonDefs.LD_ActuatorChannel
                model: ldModel.actuatorChannelModel
                source: "LiveDiagnosticsActuatorChannel.qml"
                selected: window.shownTab === this
                onClicked: window.selectTab(this)
            }
            LiveDiagnosticsTabButton {
                objectName: "tab2"
                index: 2
                text: qsTrId("gui.live_diagnostics.title.angle_sensors")
                ldScreen: CommonDefs.LD_AngleSensor
                model: ldModel.angleSensorModel
                source: "LiveDiagnosticsSimpleMeasurement.qml"
                selected: window.shownTab === this
                onClicked: window.selectTab(this)
            }
            LiveDiagnosticsTabButton {
                objectName: "tab3"
                index: 3
                text: qsTrId("gui.live_diagnostics.title.angle_sources")
                ldScreen: CommonDefs.LD_AngleSource
                model: ldModel.angleSourceModel
                source: "LiveDiagnosticsSimpleMeasurementNoSections.qml"
                selected: window.shownTab === this
                onClicked: window.selectTab(this)
            }
            LiveDiagnosticsTabButton {
                objectName: "tab4"
                index: 4
                text: qsTrId("gui.live_diagnostics.title.linear_sensors")
                ldScreen: CommonDefs.LD_LinearSensor
                model: ldModel.linearSensorModel
                source: "LiveDiagnosticsSimpleMeasurement.qml"
                selected: window.shownTab === this
                onClicked: window.selectTab(this)
            }
            LiveDiagnosticsTabButton {
                objectName: "tab5"
                index: 5
                text: qsTrId("gui.live_diagnostics.title.control_inputs")
                ldScreen: CommonDefs.LD_ControlInput
                model: ldModel.controlInputModel
                source: "LiveDiagnosticsControlInput.qml"
                selected: window.shownTab === this
                onClicked: window.selectTab(this)
            }
        }

        Loader {
            id: pages
            objectName: "pages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Component.onCompleted: {
                // Opened outside live update and bulk edit: nothing to watch
                // in this window, as after the end of its session.
                if (window.hasSessionEnded || !window.connectionIsLive())
                    window.endLiveDiagSession()
                else
                    setSource("LiveDiagnosticsSimpleMeasurementNoSections.qml", {modelToUse: ldModel.driveViewModel})
            }
            // The drive current axis follows the chair's main module.
            onLoaded: {
                if (item.hasOwnProperty("maxBoostedCurrent"))
                    item.maxBoostedCurrent = Qt.binding(function() { return ldModel.maxBoostedCurrent })
            }
        }
    }
}
