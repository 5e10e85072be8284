import QtQuick 2.15
import QtQuick.Shapes 1.15
import hvr.CommonDefs 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../devices/DeviceTexts.js" as DeviceTexts

// The first page of a document window: the program name in the header, the
// chair's or the file's figures in the body (HomePageConnection or
// HomePageFile), the service stamps and the user's key in the footer.
//
// The document window sets documentHandle, documentType, parameterController
// and, where it has them, supportsStats, liveEditMode and
// liveDiagnosticsOpen; it opens live diagnostics on liveDiagnosticsRequested.
// Names come from outside and show as plain text.
Rectangle {
    id: homePage
    objectName: "homePage"
    color: "white"

    readonly property var document_type: ({invalid: 0, connection: 1, file: 2})
    property int documentHandle: 0
    property int documentType: document_type.invalid
    property var parameterController: null
    property bool supportsStats: documentHandle > 0 && io.systemSupportsStats(documentHandle)
    property bool liveEditMode: false
    property bool liveDiagnosticsOpen: false
    // The connection states in which live diagnostics may run.
    readonly property int connectionStateLiveUpdate: CommonDefs.ConnectionState_LiveUpdate
    readonly property int connectionStateBulkEdit: CommonDefs.ConnectionState_BulkEdit
    readonly property int accessLevel: typeof globalState !== "undefined" && globalState ? globalState.accessLevel : 0
    readonly property alias homeScreenData: homescreendata

    // The names' wrappers, fetched again when the controller's mirror is rebuilt.
    property var systemName: null
    property var programName: null

    signal liveDiagnosticsRequested()

    function refreshNames() {
        systemName = parameterController ? parameterController.getSystemName() : null
        programName = parameterController ? parameterController.getProgramName() : null
    }
    onParameterControllerChanged: refreshNames()
    Component.onCompleted: refreshNames()

    function openSystemSummary(withUpgrade) {
        if (withUpgrade) {
            io.updateFirmwareUpgradeStatus()
            lightbox.showItem("summary/NewSystemSummaryDialog.qml", {sysHandle: documentHandle, allowFUG: globalState.connected})
        } else {
            lightbox.showItem("summary/NewSystemSummaryDialog.qml", {sysHandle: documentHandle})
        }
    }

    function stampText(proxy, id) {
        var value = proxy && proxy.displayValue !== "" ? proxy.displayValue : qsTrId("gui.general.unknown")
        return qsTrId(id).arg(value)
    }

    Connections {
        target: homePage.parameterController
        ignoreUnknownSignals: true
        function onControllerRefreshed() { homePage.refreshNames() }
    }

    HomeScreenData {
        id: homescreendata
        handle: homePage.documentHandle
        kivoEngine: kivoEngineInstance
    }

    Rectangle {
        id: header
        objectName: "homeHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 80
        color: Colours.mainToolbar.line
        Text {
            objectName: "homeProgramName"
            anchors.fill: parent
            anchors.leftMargin: 35
            anchors.rightMargin: 35
            anchors.topMargin: 21
            anchors.bottomMargin: 11
            verticalAlignment: Text.AlignVCenter
            readonly property bool hasValue: !!homePage.programName && homePage.programName.displayvalue !== ""
            text: !homePage.programName ? "" : hasValue ? homePage.programName.displayvalue
                                                         : homePage.programName.placeholdervalue
            opacity: hasValue ? 1 : 0.4
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Styles.title1.font
            color: "white"
        }
    }
    // The header's rounded foot at its right end.
    Shape {
        anchors.top: header.bottom
        anchors.right: parent.right
        width: 35
        height: 35
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: Colours.mainToolbar.line
            PathSvg { path: "M 35,0 H 0 a 35,35 0 0 1 35,35 z" }
        }
    }

    Loader {
        id: body
        objectName: "homeBody"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 30
        height: homePage.height - header.height - footer.height - 20
        source: homePage.documentType === homePage.document_type.connection ? "HomePageConnection.qml"
              : homePage.documentType === homePage.document_type.file ? "HomePageFile.qml" : ""
    }

    Item {
        id: footer
        objectName: "homeFooter"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 35
        anchors.rightMargin: 35
        height: 60
        Column {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "homeLastModified"
                text: homePage.stampText(homescreendata.lastModified, "gui.home.last_modified")
                textFormat: Text.PlainText
                font: Styles.caption2.font
                color: Colours.params.placeholderText
            }
            Text {
                objectName: "homeFirstCreated"
                text: homePage.stampText(homescreendata.firstCreated, "gui.home.first_created")
                textFormat: Text.PlainText
                font: Styles.caption2.font
                color: Colours.params.placeholderText
            }
        }
        Column {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Row {
                anchors.right: parent.right
                spacing: 6
                Text {
                    objectName: "homeKeyName"
                    text: typeof globalState !== "undefined" && globalState && globalState.kskName !== undefined
                          ? globalState.kskName : ""
                    textFormat: Text.PlainText
                    font: Styles.caption2.font
                    color: Colours.params.placeholderText
                }
                Image {
                    objectName: "homeAccessTag"
                    anchors.verticalCenter: parent.verticalCenter
                    source: DeviceTexts.accessTagSource(homePage.accessLevel)
                }
            }
            Text {
                anchors.right: parent.right
                text: typeof globalState !== "undefined" && globalState && globalState.nameAndVersion !== undefined
                      ? globalState.nameAndVersion : ""
                textFormat: Text.PlainText
                font: Styles.caption2.font
                color: Colours.params.placeholderText
            }
        }
    }
}
