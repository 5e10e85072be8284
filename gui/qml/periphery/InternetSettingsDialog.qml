import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../dialogs"

// The proxy for update transfers. Every edit is stored at once; there is
// nothing to confirm. The password is never read back: its field stays
// empty and only says, by its placeholder, that one is stored.
KivoDialog {
    id: dialog
    objectName: "internetSettingsDialog"

    property bool proxyEnabled: settings.enabled()
    property bool hasPassword: settings.hasPassword()
    readonly property string storedPasswordPlaceholder: "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF"

    title: qsTrId("gui.internet_settings.title")
    buttons: [qsTrId("gui.button.close")]
    defaultButton: 0
    innerWidth: 420

    ProxySettings { id: settings }

    function refresh() {
        addressField.text = proxyEnabled ? settings.address() : ""
        portField.text = proxyEnabled ? settings.port() : ""
        userField.text = proxyEnabled ? settings.username() : ""
        passwordField.text = ""
        hasPassword = settings.hasPassword()
    }

    onProxyEnabledChanged: refresh()
    Component.onCompleted: refresh()

    component SettingsField: TextField {
        Layout.preferredHeight: 25
        font: Styles.body.font
        color: Colours.mainToolbar.text
        placeholderTextColor: Colours.params.placeholderText
        selectByMouse: true
        enabled: dialog.proxyEnabled
        topPadding: 2
        bottomPadding: 2
        background: Rectangle {
            color: dialog.proxyEnabled ? "white" : "#F0F0F0"
            border.width: 1
            border.color: "#D8DADA"
        }
    }

    component Label: Text {
        font: Styles.body.font
        color: Colours.dialog.titlebarText
        Layout.alignment: Qt.AlignVCenter
    }

    GridLayout {
        width: dialog.innerWidth
        columns: 2
        columnSpacing: 15
        rowSpacing: 10

        Item { Layout.columnSpan: 2; Layout.preferredHeight: 10 }

        Label {
            Layout.leftMargin: 20
            text: qsTrId("gui.internet_settings.proxy_enabled")
        }
        KivoCheckboxSlider {
            objectName: "proxyEnabledSlider"
            checked: dialog.proxyEnabled
            onCheckedChanged: {
                if (checked === dialog.proxyEnabled)
                    return
                settings.setEnabled(checked)
                dialog.proxyEnabled = checked
            }
        }

        Label {
            Layout.leftMargin: 20
            text: qsTrId("gui.internet_settings.proxy_address")
        }
        RowLayout {
            Layout.rightMargin: 20
            spacing: 10
            SettingsField {
                id: addressField
                objectName: "proxyAddressField"
                Layout.fillWidth: true
                placeholderText: qsTrId("gui.internet_settings.placeholder_address")
                onEditingFinished: if (dialog.proxyEnabled) settings.setAddress(text)
            }
            SettingsField {
                id: portField
                objectName: "proxyPortField"
                Layout.preferredWidth: 100
                placeholderText: qsTrId("gui.internet_settings.placeholder_port")
                validator: IntValidator { bottom: 0; top: 65535 }
                onEditingFinished: if (dialog.proxyEnabled) settings.setPort(text)
            }
        }

        Label {
            Layout.leftMargin: 20
            text: qsTrId("gui.internet_settings.user_name")
        }
        SettingsField {
            id: userField
            objectName: "proxyUserField"
            Layout.fillWidth: true
            Layout.rightMargin: 20
            placeholderText: qsTrId("gui.internet_settings.placeholder_optional")
            onEditingFinished: if (dialog.proxyEnabled) settings.setUsername(text)
        }

        Label {
            Layout.leftMargin: 20
            text: qsTrId("gui.internet_settings.password")
        }
        SettingsField {
            id: passwordField
            objectName: "proxyPasswordField"
            Layout.fillWidth: true
            Layout.rightMargin: 20
            echoMode: TextInput.Password
            placeholderText: dialog.proxyEnabled && dialog.hasPassword ? dialog.storedPasswordPlaceholder
                                                                       : qsTrId("gui.internet_settings.placeholder_optional")
            onTextEdited: {
                settings.setPassword(text)
                dialog.hasPassword = settings.hasPassword()
            }
        }

        Item { Layout.columnSpan: 2; Layout.preferredHeight: 10 }
    }
}
