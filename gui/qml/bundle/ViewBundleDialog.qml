import QtQuick 2.15
import QtQuick.Controls 2.15
import KivoQmlTypes 1.0
import hvr.Enums 1.0
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety

// What a configuration bundle file holds: its configurations (one can be
// saved as a configuration image) and its firmware by module kind; while
// a chair is connected the whole bundle can be written to it.
KivoDialog {
    id: dialog
    objectName: "viewBundleDialog"
    // The GUI bridge the light box serves ("io" in the program).
    readonly property var bridge: lightbox.signalObject

    property string bundleFileName: ""
    // The main window's file dialog (SharedFileDialog).
    property var fileDialog: null
    readonly property alias model: bundleModel
    readonly property bool connected: !!(globalState && globalState.connected)

    title: qsTrId("gui.bundle.header.bundle_content").arg(bundleModel.bundleName)
    innerWidth: 500
    innerHeight: 400
    defaultButton: 0
    buttons: connected ? [qsTrId("gui.button.close"), qsTrId("gui.button.write_to_chair")]
                       : [qsTrId("gui.button.close")]
    // A bundle that did not load has nothing to write.
    disabledButtons: bundleModel.loadFailed ? [1] : []

    ViewBundleModel {
        id: bundleModel
        Component.onCompleted: bundleName = dialog.bundleFileName
    }

    // A file that does not load says so and why, over the (empty) dialog,
    // once the dialog's own push is done.
    property bool _failureShown: false
    function showLoadFailure() {
        if (!bundleModel.loadFailed || _failureShown)
            return
        _failureShown = true
        var name = bundleModel.bundleName
        var header = qsTrId("gui.status.failed_to_open_file").arg(name)
        var reason = EnumerationToString.engineErrorToString(bundleModel.loadError, name)
        lightbox.showMessage(Enums.DialogType_Warning,
                             TextSafety.escape(reason === header ? header : header + " " + reason),
                             qsTrId("gui.title.error"))
    }
    Timer {
        interval: 0
        running: true
        onTriggered: dialog.showLoadFailure()
    }

    function saveCurrentConfiguration() {
        var row = configList.currentIndex
        if (row < 0 || !fileDialog)
            return
        fileDialog.showSaveDialog(qsTrId("gui.title.save_file_as"), ["*.kci"], bundleModel.getConfigName(row),
                                  function (files) {
            fileDialog.closeLightbox()
            if (files.length !== 1)
                return
            var name = String(files[0])
            if (!name.endsWith(".kci"))
                name += ".kci"
            var saved = bundleModel.saveKci(row, name)
            if (saved !== "")
                lightbox.showMessage(Enums.DialogType_OK,
                                     qsTrId("gui.bundle.create_config.succeeded").arg(TextSafety.escape(saved)),
                                     qsTrId("gui.title.success"))
            else
                lightbox.showMessage(Enums.DialogType_Warning, qsTrId("gui.bundle.create_config.failed"),
                                     qsTrId("gui.title.error"))
        })
    }

    onAccept: {
        if (index === 1 && !bundleModel.loadFailed)
            bridge.openWriteCloseBundleFile(bundleModel.bundleUrl())
    }

    // One scroll for both lists: each shows all its rows, and the bar is
    // there whenever they do not fit.
    Flickable {
        id: contentFlick
        objectName: "bundleContentFlick"
        width: parent.width
        height: dialog.innerHeight
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            objectName: "bundleScrollBar"
            policy: contentFlick.contentHeight > contentFlick.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: content
            width: parent.width

            Rectangle {
                width: parent.width
                height: 39
                color: Colours.bundleDialog.headerBkg
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("gui.bundle.header.configurations")
                    font: Styles.headline.font
                    color: Colours.bundleDialog.headerText
                }
            }
            ListView {
                id: configList
                objectName: "bundleConfigList"
                width: parent.width
                height: contentHeight
                interactive: false
                currentIndex: -1
                model: bundleModel.configListModel
                // A new model would make its first row current.
                onModelChanged: currentIndex = -1
                delegate: Rectangle {
                    width: configList.width
                    height: 48
                    color: ListView.isCurrentItem ? Colours.bundleDialog.rowSelected
                         : configMouse.containsMouse ? Colours.bundleDialog.rowHover : Colours.bundleDialog.rowNormal
                    Text {
                        id: slotText
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 70
                        text: qsTrId("gui.bundle.label.slot").arg(slotIndex)
                        font: Styles.bodybold.font
                        color: Colours.bundleDialog.text
                    }
                    Grid {
                        anchors.left: slotText.right
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        columns: 2
                        columnSpacing: 10
                        Text {
                            text: qsTrId("gui.bundle.label.system_name")
                            font: Styles.caption1.font
                            color: Colours.bundleDialog.headerText
                        }
                        Text {
                            width: 280
                            text: systemName === "" ? " " : systemName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Styles.caption1.font
                            color: Colours.bundleDialog.text
                        }
                        Text {
                            text: qsTrId("gui.bundle.label.program_name")
                            font: Styles.caption1.font
                            color: Colours.bundleDialog.headerText
                        }
                        Text {
                            width: 280
                            text: programName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Styles.caption1.font
                            color: Colours.bundleDialog.text
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Colours.bundleDialog.rowSeperator
                    }
                    MouseArea {
                        id: configMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onClicked: {
                            configList.currentIndex = index
                            if (mouse.button === Qt.RightButton)
                                configMenu.popup()
                        }
                    }
                }
                KivoMenu {
                    id: configMenu
                    MenuItem {
                        objectName: "saveConfigurationItem"
                        text: qsTrId("gui.bundle.menu.save_configuration")
                        onTriggered: dialog.saveCurrentConfiguration()
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 39
                color: Colours.bundleDialog.headerBkg
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("gui.bundle.header.firmware")
                    font: Styles.headline.font
                    color: Colours.bundleDialog.headerText
                }
            }
            ListView {
                id: firmwareList
                objectName: "bundleFirmwareList"
                width: parent.width
                height: contentHeight
                interactive: false
                currentIndex: -1
                model: bundleModel.firmwareListModel
                onModelChanged: currentIndex = -1
                section.property: "sectionTitle"
                section.delegate: Rectangle {
                    width: firmwareList.width
                    height: 38
                    color: Colours.bundleDialog.rowNormal
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 1
                        anchors.bottomMargin: 1
                        color: Colours.bundleDialog.headerBkg
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: section
                            textFormat: Text.PlainText
                            font: Styles.subhead.font
                            color: Colours.bundleDialog.headerText
                        }
                    }
                }
                delegate: Rectangle {
                    width: firmwareList.width
                    height: Math.max(40, variantColumn.implicitHeight + 12)
                    color: ListView.isCurrentItem ? Colours.bundleDialog.rowSelected : Colours.bundleDialog.rowNormal
                    Column {
                        id: variantColumn
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: supportedHardwareVariants
                            Text {
                                text: modelData
                                textFormat: Text.PlainText
                                font: Styles.bodybold.font
                                color: Colours.bundleDialog.text
                            }
                        }
                        Text {
                            visible: isEngSample
                            text: qsTrId("gui.bundle.label.engineering_sample")
                            font: Styles.caption1.font
                            color: Colours.bundleDialog.text
                        }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: "App ID " + app + " : " + version
                        textFormat: Text.PlainText
                        font: Styles.body.font
                        color: Colours.bundleDialog.text
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Colours.bundleDialog.rowSeperator
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: firmwareList.currentIndex = index
                    }
                }
            }
        }
    }
}
