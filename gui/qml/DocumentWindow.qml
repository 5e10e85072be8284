import QtQuick 2.15
import "."

// A document's page: for now its toolbar and its name. The parameter
// views replace the middle later; the names below are what the toolbar,
// the tabs and the menus read.
Rectangle {
    id: documentWindow
    objectName: "documentWindow"
    color: "white"

    readonly property var document_type: ({invalid: 0, connection: 1, file: 2})
    property int documentHandle: 0
    property int documentType: document_type.invalid
    property var systemProxy: null
    property var parameterController: null
    property bool supportsChairConfigV1: false
    property int subMenuWidth: 0
    readonly property string title: systemProxy ? systemProxy.name : ""
    readonly property bool hasParameters: !!(systemProxy && systemProxy.hasParameters)

    function setup(handle) {
        documentHandle = handle
        documentType = io.isConnectionDocument(handle) ? document_type.connection : document_type.file
        systemProxy = io.getSystemProxy(handle)
    }
    function migrateConfigurationAvailable() { return io.migrateConfigurationAvailable(documentHandle) }
    function isALCEnabled() { return io.isALCEnabled(documentHandle) }

    MainToolbar {
        id: toolbar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        file: false
        multipleConfigs: false
        leftPanelWidth: 270
    }

    Text {
        objectName: "documentName"
        anchors.centerIn: parent
        text: documentWindow.title
        textFormat: Text.PlainText
        font: Styles.title2.font
        color: Colours.mainToolbar.text
    }
}
