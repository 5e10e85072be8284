import QtQuick 2.15
import QtQuick.Layouts 1.15
import hvr.Enums 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"

// The toolbar at the top of every document window: on the left the state
// of the chair link (read and write in bulk edit, unlock in live edit),
// then the page's second-menu toolbar, the program name, the chair
// configuration buttons, save and close.
//
// It reads from the document window around it: documentHandle,
// documentType (document_type), systemProxy, parameterController,
// supportsChairConfigV1 and subMenuWidth.
Rectangle {
    id: toolbar
    objectName: "mainToolbar"

    property bool file: false
    property bool multipleConfigs: false
    property int leftPanelWidth: 270
    property int progNameWidth: 210
    property int minFullDisplayWidth: 850
    property alias subMenuContextToolbarLoader: subMenuLoader

    readonly property bool isFileDocument: documentType === document_type.file
    readonly property int systemKind: systemProxy ? systemProxy.systemKind : 0
    readonly property int area: chooser.area(globalState.state, systemKind,
                                                      documentType === document_type.connection)
    readonly property string iconName: chooser.iconName(globalState.state, systemKind,
                                                                 documentType === document_type.connection)
    readonly property bool editArea: area === ToolbarStateArea.Area_BulkEdit || area === ToolbarStateArea.Area_LiveEdit
    readonly property bool narrow: width < minFullDisplayWidth
    readonly property bool iconsOnly: subMenuLoader.active && narrow
    readonly property string programName: parameterController ? parameterController.programNameDisplayValue || "" : ""
    readonly property string programPlaceholder: parameterController
                                                 ? parameterController.programNamePlaceholderValue || "" : ""

    implicitWidth: 1024
    implicitHeight: 50
    color: Colours.mainToolbar.background

    onIconNameChanged: stateIcon.change(iconName)

    ToolbarStateArea { id: chooser }

    // ---- the state area

    Loader {
        id: stateArea
        objectName: "toolbarStateArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: toolbar.leftPanelWidth - (toolbar.area === ToolbarStateArea.Area_BulkEdit ? 1 : 0)
        sourceComponent: toolbar.area === ToolbarStateArea.Area_BulkEdit ? bulkEdit
                       : toolbar.area === ToolbarStateArea.Area_LiveEdit ? liveEdit
                       : toolbar.area === ToolbarStateArea.Area_NotConnected ? notConnected
                       : toolbar.area === ToolbarStateArea.Area_PoweredOff ? poweredOff
                       : null
    }

    Item {
        x: 2
        anchors.verticalCenter: parent.verticalCenter
        width: 45
        height: 30
        AnimatedSpriteWithTransition {
            id: stateIcon
            objectName: "toolbarStateIcon"
            anchors.centerIn: parent
            initialName: toolbar.iconName
        }
    }

    Component {
        id: bulkEdit
        Rectangle {
            objectName: "bulkEditArea"
            color: Colours.mainToolbar.bulkBackground
            RowLayout {
                anchors.fill: parent
                spacing: 0
                Item {
                    Layout.preferredWidth: 50
                    Layout.fillHeight: true
                    Rectangle { anchors.centerIn: parent; width: 34; height: 34; radius: 17; color: "white" }
                }
                Item { Layout.preferredWidth: 5 }
                ToolbarButton {
                    objectName: "readButton"
                    text: qsTrId("gui.button.read")
                    iconSource: "../res/icons/i-chair-read.png"
                    onCustomClicked: lightbox.action(function () { io.read(documentHandle) })
                }
                Item { Layout.preferredWidth: 5 }
                ToolbarButton {
                    objectName: "writeButton"
                    text: qsTrId("gui.button.write")
                    iconSource: "../res/icons/i-chair-write.png"
                    enabled: !!(systemProxy && systemProxy.hasParameters)
                    onCustomClicked: lightbox.action(function () { io.write(documentHandle) })
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    Component {
        id: liveEdit
        Rectangle {
            objectName: "liveEditArea"
            color: Colours.mainToolbar.liveEditBackground
            RowLayout {
                anchors.fill: parent
                spacing: 0
                Item {
                    Layout.preferredWidth: 50
                    Layout.fillHeight: true
                    Rectangle {
                        anchors.centerIn: parent
                        width: 34
                        height: 34
                        radius: 17
                        color: Colours.mainToolbar.background
                    }
                }
                ToolbarButton {
                    objectName: "unlockButton"
                    text: qsTrId("gui.paramrow.unlock")
                    iconSource: "../res/icons/icon-unlock.png"
                    backgroundColor: Colours.mainToolbar.liveEditBackground
                    backgroundColorHover: Colours.mainToolbar.liveButtonHover
                    backgroundColorPressed: Colours.mainToolbar.liveButtonPressed
                    onCustomClicked: io.setLiveUpdate(false)
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    Component {
        id: notConnected
        StatusArea {
            objectName: "notConnectedArea"
            text: qsTrId("gui.status.not_connected")
            textColour: Colours.mainToolbar.notConnectedText
        }
    }

    Component {
        id: poweredOff
        StatusArea {
            objectName: "poweredOffArea"
            text: qsTrId("gui.status.powered_off")
            textColour: Colours.mainToolbar.poweredOffText
        }
    }

    component StatusArea: Item {
        property alias text: label.text
        property alias textColour: label.color
        RowLayout {
            anchors.fill: parent
            spacing: 0
            Item { Layout.preferredWidth: 50 }
            Text {
                id: label
                Layout.fillWidth: true
                font: Styles.headline.font
                elide: Text.ElideRight
            }
            ToolbarSeparator {}
        }
    }

    component ToolbarButton: KivoButton {
        font: Styles.headline.font
        backgroundColor: Colours.mainToolbar.button
        backgroundColorHover: Colours.mainToolbar.buttonHover
        backgroundColorPressed: Colours.mainToolbar.buttonPressed
        textColor: Colours.mainToolbar.buttonText
        implicitHeight: 50
        Layout.preferredWidth: implicitWidth
        Layout.fillHeight: true
    }

    // ---- the right part

    RowLayout {
        id: rightPart
        objectName: "toolbarRightPart"
        anchors.left: stateArea.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        spacing: 0

        Loader {
            id: subMenuLoader
            objectName: "subMenuContextToolbarLoader"
            active: false
            visible: active
            Layout.preferredWidth: active ? subMenuWidth - 1 : 0
            Layout.fillHeight: true
        }
        Rectangle {
            visible: subMenuLoader.active
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Colours.mainToolbar.line
        }
        Item { Layout.preferredWidth: 20 }
        Text {
            objectName: "programName"
            text: toolbar.programName !== "" ? toolbar.programName : toolbar.programPlaceholder
            textFormat: Text.PlainText
            opacity: toolbar.programName !== "" ? 1 : 0.3
            font: Styles.headline.font
            color: Colours.mainToolbar.text
            elide: Text.ElideRight
            Layout.maximumWidth: toolbar.narrow ? 30 : toolbar.progNameWidth - 50
        }
        Item { Layout.preferredWidth: 20 }
        KivoButton {
            id: restoreButton
            objectName: "restoreButton"
            readonly property string label: qsTrId("gui.button.restore")
            visible: !toolbar.file && globalState.accessLevel >= Enums.AccessLevel_Dealer && supportsChairConfigV1
                     && toolbar.editArea
            text: toolbar.iconsOnly ? "" : label
            description: toolbar.iconsOnly ? label : ""
            iconSource: "../res/icons/i-configs-restore.png"
            Layout.fillHeight: true
            onCustomClicked: lightbox.action(function () { io.resetToOEMDefaults() })
        }
        KivoButton {
            objectName: "manageButton"
            readonly property string label: qsTrId("gui.button.manage")
            visible: restoreButton.visible
            text: toolbar.iconsOnly ? "" : label
            description: toolbar.iconsOnly ? label : ""
            iconSource: "../res/icons/i-configs-manage.png"
            Layout.fillHeight: true
            onCustomClicked: {
                if (typeof mainWindow !== "undefined" && mainWindow.showDialog)
                    mainWindow.showDialog("chairconfig/ChairConfigurationDialog.qml", {sysHandle: documentHandle})
                else
                    lightbox.showItem("chairconfig/ChairConfigurationDialog.qml", {sysHandle: documentHandle})
            }
        }
        Item { Layout.fillWidth: true }
        KivoButton {
            objectName: "saveButton"
            iconSource: toolbar.isFileDocument ? "../res/icons/i-file-save.png" : "../res/icons/i-chair-save-to-file.png"
            description: toolbar.isFileDocument ? qsTrId("gui.tooltip.save_file") : qsTrId("gui.tooltip.save_to_file")
            enabled: !!systemProxy && (!toolbar.multipleConfigs || globalState.accessLevel >= Enums.AccessLevel_OEM)
            Layout.fillHeight: true
            onCustomClicked: io.saveFile(documentHandle)
        }
        ToolbarSeparator {}
        KivoButton {
            objectName: "closeButton"
            iconSource: toolbar.isFileDocument ? "../res/icons/i-file-close.png" : "../res/icons/i-chair-disconnect.png"
            description: toolbar.isFileDocument ? qsTrId("gui.tooltip.close_file")
                                                : qsTrId("gui.tooltip.chair_disconnect")
            Layout.fillHeight: true
            onCustomClicked: lightbox.action(function () { io.close(documentHandle) })
        }
    }
}
