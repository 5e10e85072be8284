import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."
import "../controls"
import "../mainwindow"

// The top of a document window's left panel: the document's kind, name
// (its full path as tool tip), the system name, the navigation kind with
// its explanation, and the document version.
Rectangle {
    id: header
    objectName: "leftMenuHeader"
    color: Qt.lighter("#CCC", 1.1)

    // The document name and path: a MenuTabsData for the document when the
    // type is there; otherwise the window's title.
    property var tabsData: null
    readonly property string documentName: tabsData ? tabsData.name : documentWindow.title
    readonly property string documentPath: tabsData ? tabsData.fullPath : ""
    property string versionString: ""

    readonly property string navigationLabel: chooser.navigationLabel(supportsFlexibleNavigation,
                                                                      supportsConstrainedNavigation,
                                                                      supportsFixedNavigation)
    readonly property string navigationMessage: chooser.navigationMessage(supportsFlexibleNavigation,
                                                                          supportsConstrainedNavigation,
                                                                          supportsFixedNavigation)
    readonly property string systemNameValue: parameterController.systemNameDisplayValue
    readonly property string systemNamePlaceholder: parameterController.systemNamePlaceholderValue

    function readVersion() {
        versionString = documentHandle !== 0 ? io.getDocumentVersionString(documentHandle) : ""
    }
    function makeTabsData() {
        try {
            tabsData = Qt.createQmlObject("import KivoQmlTypes 1.0; MenuTabsData {}", header, "MenuTabsData")
        } catch (e) {
            tabsData = null
            return
        }
        tabsData.kivoEngine = Qt.binding(function () { return kivoEngineInstance })
        tabsData.handle = Qt.binding(function () { return documentHandle })
    }
    Component.onCompleted: {
        makeTabsData()
        readVersion()
    }
    Connections {
        target: documentWindow
        function onDocumentHandleChanged() { header.readVersion() }
    }
    Connections {
        target: io
        ignoreUnknownSignals: true
        function onMigrationStatusChanged() { header.readVersion() }
        function onUsingNewParameterSet() { header.readVersion() }
    }

    component SeparatorLine: Rectangle {
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#32556C" }
            GradientStop { position: 1; color: subMenuColor }
        }
    }

    SeparatorLine {
        anchors.top: parent.top
        width: parent.width
        visible: !liveEditMode && !bulkEditMode
    }

    Image {
        id: kindIcon
        objectName: "documentKindIcon"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        source: isConnection ? "../res/icons/i-header-wheelchair.png" : "../res/icons/i-header-file.png"
    }

    Column {
        anchors.left: kindIcon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            id: nameLine
            objectName: "documentNameText"
            width: parent.width
            text: header.documentName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Styles.docWindow_MenuHeader_Line1.font
            color: Colours.mainToolbar.text
            MouseArea {
                id: nameHover
                anchors.fill: parent
                hoverEnabled: true
            }
            ToolTip.visible: nameHover.containsMouse && header.documentPath !== ""
            ToolTip.text: header.documentPath
        }
        Text {
            objectName: "systemNameText"
            width: parent.width
            text: header.systemNameValue !== "" ? header.systemNameValue : header.systemNamePlaceholder
            opacity: header.systemNameValue !== "" ? 1 : 0.3
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Styles.docWindow_MenuHeader_Line2.font
            color: Colours.mainToolbar.text
        }
        RowLayout {
            width: parent.width
            spacing: 5
            Text {
                id: kindLabel
                objectName: "navigationKindText"
                Layout.maximumWidth: parent.width - versionText.width - 30
                text: header.navigationLabel !== "" ? qsTrId(header.navigationLabel) : ""
                elide: Text.ElideRight
                font: Styles.docWindow_MenuHeader_Line3.font
                color: Colours.mainToolbar.text
            }
            Image {
                id: infoIcon
                objectName: "navigationInfoIcon"
                visible: header.navigationMessage !== ""
                source: "../res/icons/i-param-info.png"
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        var message = qsTrId(header.navigationMessage)
                        lightbox.action(function () { io.infoScreenForFunctionAndProfiles(message) })
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                id: versionText
                objectName: "documentVersionText"
                text: "v" + header.versionString
                textFormat: Text.PlainText
                font: Styles.docWindow_MenuHeader_Line3.font
                color: Colours.mainToolbar.text
            }
        }
    }

    SeparatorLine {
        anchors.bottom: parent.bottom
        width: parent.width
    }

    FileOpenDropArea {
        anchors.fill: parent
        enabled: typeof lightbox === "undefined" || !lightbox.visible
    }
}
