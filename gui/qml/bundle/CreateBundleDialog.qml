import QtQuick 2.15
import QtQuick.Controls 2.15
import KivoQmlTypes 1.0
import hvr.EngineError 1.0
import hvr.Enums 1.0
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety

// Composes a new configuration bundle: firmware by market release or file
// by file, up to eight configuration image files, and where to save it.
// The engine builds the file; the dialog stays open until it succeeds.
KivoDialog {
    id: dialog
    objectName: "createBundleDialog"
    // The GUI bridge the light box serves ("io" in the program).
    readonly property var bridge: lightbox.signalObject

    // The main window's file dialog (SharedFileDialog).
    property var fileDialog: null
    // A bundle holds slots 1 to 8.
    readonly property int maxConfigurations: 8
    property bool hasContent: false
    property bool configLimitReached: false

    readonly property alias model: bundleModel
    readonly property var firmwareModel: bundleModel.bundleFirmwareListModel
    readonly property var configModel: bundleModel.bundleConfigListModel

    title: qsTrId("gui.bundle.create_title")
    innerWidth: 500
    innerHeight: 400
    overrideKeyInputBehaviour: true
    defaultButton: 1
    buttons: [qsTrId("gui.button.cancel"), qsTrId("gui.button.create")]
    disabledButtons: hasContent ? [] : [1]
    // Create first asks where to save; the answer closes with index 1.
    buttonActions: [undefined, chooseBundleName]

    CreateBundleModel { id: bundleModel }

    function recount() {
        var configs = configModel.rowCount()
        hasContent = configs + firmwareModel.rowCount() > 0
        configLimitReached = configs >= maxConfigurations
    }

    // The chosen URLs go to handler once the file dialog is off the light
    // box and this dialog is on top again; a cancel only closes it.
    function _whenChosen(handler) {
        return function (urls) {
            fileDialog.closeLightbox()
            handler(urls)
        }
    }

    function askFiles(title, filters, multiple, handler) {
        if (fileDialog)
            fileDialog.showOpenDialog(title, filters, multiple, _whenChosen(handler))
    }

    function browseFirmware() {
        askFiles(qsTrId("gui.title.import_firmware"), ["*.kfiz"], true, function (files) {
            if (files.length >= 1)
                firmwareModel.append(files)
        })
    }

    function addConfiguration(row) {
        askFiles(qsTrId("gui.title.open_file"), ["*.kci"], false, function (files) {
            if (files.length !== 1)
                return
            if (row < 0)
                configModel.append(String(files[0]))
            else
                configModel.set(row, String(files[0]))
            recount()
        })
    }

    function chooseBundleName() {
        if (!fileDialog)
            return
        fileDialog.showSaveDialog(qsTrId("gui.title.save_file_as"), ["*.kcb"], configModel.getFirstConfigName(),
                                  _whenChosen(function (files) {
            if (files.length !== 1)
                return
            bundleModel.set_bundleName(bundleModel.withBundleExtension(String(files[0])))
            dialog.acceptWrapper(1)
        }))
    }

    function failureText(code, data) {
        var file = TextSafety.escape(bundleModel.filename(data === undefined || data === null ? "" : String(data)))
        if (code === EngineError.NotUniqueFirmware)
            return qsTrId("gui.bundle.create_failed.not_unique_firmware").arg(file)
        if (code === EngineError.FileIsIncompatible)
            return qsTrId("gui.bundle.create_failed.incompatible_configuration").arg(file)
        if (code === EngineError.OversizedConfig)
            return qsTrId("gui.bundle.create_failed.oversized_configuration").arg(file)
        return qsTrId("gui.bundle.create_failed.unknown")
    }

    // The light box hands over the task's result.
    function success(rc) {
        if (rc) {
            var name = TextSafety.escape(bundleModel.filename(bundleModel.get_bundleName()))
            var box = lightbox
            dialog.acceptWrapper(0)
            box.showMessage(Enums.DialogType_OK, qsTrId("gui.bundle.create_succeeded").arg(name),
                            qsTrId("gui.title.success"))
            return
        }
        lightbox.showMessage(Enums.DialogType_Warning, failureText(bridge.getErrorCode(), bridge.getErrorSpecificData()),
                             qsTrId("gui.bundle.create_failed.title"))
    }

    onAccept: {
        if (index !== 1)
            return
        // The engine builds the bundle; the dialog waits for its result.
        acceptEventAccepted = false
        bridge.createBundleFile(bundleModel.get_bundleName(), configModel.getUrls(), firmwareModel.getUrls())
    }

    Connections {
        target: dialog.configModel
        function onDataChanged() { dialog.recount() }
        function onRowsRemoved() { dialog.recount() }
    }
    Connections {
        target: dialog.firmwareModel
        function onDataChanged() { dialog.recount() }
        function onDataCleared() { dialog.recount() }
        function onRowsRemoved() { dialog.recount() }
    }

    Column {
        width: parent.width
        height: dialog.innerHeight

        // ---- firmware
        Rectangle {
            width: parent.width
            height: 39
            color: Colours.bundleDialog.headerBkg
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("gui.bundle.header.select_firmware")
                font: Styles.headline.font
                color: Colours.bundleDialog.headerText
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Text {
                    objectName: "browseFirmwareLink"
                    visible: mrCombo.currentIndex <= 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("gui.bundle.label.browse")
                    font.pixelSize: Styles.body.font.pixelSize
                    font.underline: true
                    color: Colours.bundleDialog.headerText
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dialog.browseFirmware()
                    }
                }
                ComboBox {
                    id: mrCombo
                    objectName: "mrCombo"
                    width: 120
                    height: 30
                    font: Styles.body.font
                    model: dialog.firmwareModel.mrVersions
                    currentIndex: 0
                    displayText: currentIndex <= 0 ? currentText : "MR " + currentText
                    delegate: ItemDelegate {
                        width: mrCombo.width
                        text: index === 0 ? modelData : "MR " + modelData
                        font: Styles.body.font
                    }
                    onActivated: dialog.firmwareModel.appendFirmwareByMRVersion(textAt(index))
                }
            }
        }
        ListView {
            id: firmwareList
            objectName: "firmwareList"
            width: parent.width
            height: 160
            clip: true
            currentIndex: -1
            model: dialog.firmwareModel
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                width: firmwareList.width
                height: Math.max(40, firmwareColumn.implicitHeight + 12)
                color: ListView.isCurrentItem ? Colours.bundleDialog.rowSelected
                     : rowMouse.containsMouse ? Colours.bundleDialog.rowHover : Colours.bundleDialog.rowNormal
                Column {
                    id: firmwareColumn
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
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    ToolTip.visible: containsMouse && fileUrl !== ""
                    ToolTip.delay: 1000
                    ToolTip.timeout: 5000
                    ToolTip.text: fileUrl
                    onClicked: {
                        if (mouse.button === Qt.RightButton) {
                            firmwareMenu.row = index
                            firmwareMenu.popup()
                        } else {
                            firmwareList.currentIndex = index
                        }
                    }
                }
            }
            KivoMenu {
                id: firmwareMenu
                property int row: -1
                MenuItem {
                    objectName: "removeFirmwareItem"
                    text: qsTrId("gui.button.remove_slot")
                    onTriggered: {
                        dialog.firmwareModel.remove(firmwareMenu.row)
                        dialog.recount()
                    }
                }
            }
        }

        // ---- configurations
        Rectangle {
            width: parent.width
            height: 39
            color: Colours.bundleDialog.headerBkg
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("gui.bundle.header.select_configurations")
                font: Styles.headline.font
                color: Colours.bundleDialog.headerText
            }
            Text {
                objectName: "addConfigurationLink"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                enabled: !dialog.configLimitReached
                opacity: enabled ? 1.0 : 0.4
                text: qsTrId("gui.bundle.label.add")
                font.pixelSize: Styles.body.font.pixelSize
                font.underline: true
                color: Colours.bundleDialog.headerText
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.enabled
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.addConfiguration(-1)
                }
            }
        }
        ListView {
            id: configList
            objectName: "configList"
            width: parent.width
            height: 160
            clip: true
            currentIndex: -1
            model: dialog.configModel
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                width: configList.width
                height: 35
                color: configMouse.containsMouse ? Colours.bundleDialog.rowHover : Colours.bundleDialog.rowNormal
                Text {
                    id: slotLabel
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("gui.bundle.label.slot").arg(index + 1) + ":"
                    font: Styles.bodybold.font
                    color: Colours.bundleDialog.text
                }
                ElidableText {
                    anchors.left: slotLabel.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: fileUrl
                    altText: fileUrl
                    alwaysShowAltText: false
                    textFormat: Text.PlainText
                    elide: Text.ElideLeft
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
                    id: configMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.RightButton
                    onClicked: {
                        configMenu.row = index
                        configMenu.popup()
                    }
                }
            }
            KivoMenu {
                id: configMenu
                property int row: -1
                MenuItem {
                    objectName: "replaceConfigurationItem"
                    text: qsTrId("gui.bundle.menu.replace_slot")
                    onTriggered: dialog.addConfiguration(configMenu.row)
                }
                MenuItem {
                    objectName: "removeConfigurationItem"
                    text: qsTrId("gui.button.remove_slot")
                    onTriggered: {
                        dialog.configModel.remove(configMenu.row)
                        dialog.recount()
                    }
                }
            }
        }
    }
}
