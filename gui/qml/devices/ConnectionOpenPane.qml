import QtQuick 2.15
import QtQuick.Controls 2.15
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../mainwindow"
import "../controls/TextSafety.js" as TextSafety

// The chair connection pane: the access keys met so far (connected now,
// connected before, found by the last search) with a name filter and the
// search for more; a double click connects. Without a Bluetooth radio, or
// without the system's Bluetooth service, a notice takes its place. Files
// dropped on the pane are opened.
Rectangle {
    id: pane
    objectName: "connectionOpenPane"
    color: "white"

    readonly property bool lightboxShown: typeof lightbox !== "undefined" && lightbox ? lightbox.visible : false
    readonly property bool radioFound: typeof globalState !== "undefined" && globalState ? !!globalState.foundRadio
                                                                                         : false
    readonly property bool bluetoothReady: radioFound && io.isBluetoothServiceRunning

    function connectTo(macAddress) {
        lightbox.showItem("devices/ConnectDialog.qml", {macAddress: macAddress})
    }

    Loader {
        id: face
        objectName: "connectionPaneFace"
        anchors.fill: parent
        sourceComponent: pane.bluetoothReady ? deviceFace : noBluetoothFace
    }

    FileOpenDropArea {
        anchors.fill: parent
        enabled: !pane.lightboxShown
    }

    Component {
        id: noBluetoothFace
        Item {
            objectName: "noBluetoothFace"
            Column {
                anchors.centerIn: parent
                width: parent.width * 0.8
                spacing: 20
                Text {
                    objectName: "noBluetoothMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.RichText
                    text: Links.styled(pane.radioFound ? qsTrId("gui.dialog.no_bthserv_message")
                                                       : qsTrId("gui.dialog.no_radio_message"))
                    font: Styles.body.font
                    color: Colours.mainToolbar.text
                    onLinkActivated: if (TextSafety.isOpenableLink(link)) Qt.openUrlExternally(link)
                }
                KivoButton {
                    objectName: "startBluetoothServiceButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: pane.radioFound
                    text: qsTrId("gui.button.start_bthserv")
                    iconSource: "../res/icons/uac.png"
                    onCustomClicked: io.startBluetoothService()
                }
            }
        }
    }

    Component {
        id: deviceFace
        Item {
            objectName: "deviceFace"

            DeviceData {
                id: deviceData
                kivoEngine: kivoEngineInstance
            }

            Rectangle {
                id: toolbar
                objectName: "devicesToolbar"
                anchors.left: parent.left
                anchors.right: parent.right
                height: 46
                color: "#F2F2F2"
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#CCC"
                }
                KivoButton {
                    objectName: "findMoreButton"
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    height: 38
                    backgroundColor: "transparent"
                    text: qsTrId("gui.button.find_more")
                    iconSource: "../res/icons/i-ksk-search.png"
                    onCustomClicked: lightbox.showItem("devices/FindMoreDevicesAction.qml")
                }
            }

            Rectangle {
                id: leftColumn
                anchors.top: toolbar.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: 47
                color: "#F2F2F2"
                Rectangle {
                    objectName: "recentDevicesEntry"
                    y: 15
                    width: 47
                    height: 45
                    color: "#CFE9E8"
                    Image {
                        anchors.centerIn: parent
                        source: "../res/icons/i-recent-items-selected.png"
                    }
                }
                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: "#CCC"
                }
            }

            Item {
                anchors.top: toolbar.bottom
                anchors.bottom: parent.bottom
                anchors.left: leftColumn.right
                anchors.right: parent.right

                TextFilterBox {
                    id: filterBox
                    objectName: "devicesFilterBox"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 40
                    placeholderText: qsTrId("gui.input.placeholder.connections_filter")
                    onTextChanged: deviceData.devices.filterString = text
                }

                ListView {
                    id: deviceList
                    objectName: "deviceList"
                    anchors.top: filterBox.bottom
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    clip: true
                    model: deviceData.devices
                    currentIndex: -1
                    boundsBehavior: Flickable.StopAtBounds
                    maximumFlickVelocity: 1500
                    ScrollBar.vertical: ScrollBar {}
                    KeyNavigation.tab: filterBox
                    section.property: "group"
                    section.criteria: ViewSection.FullString
                    section.delegate: DeviceHeadingDelegate { text: section }
                    delegate: DeviceDelegate {
                        menuAllowed: !pane.lightboxShown
                        KeyNavigation.tab: filterBox
                        onConnectRequested: pane.connectTo(macAddress)
                        onRenameRequested: lightbox.showItem("mainwindow/FriendlyNameConnectionDialog.qml",
                                                             {macAddress: macAddress, oldFriendlyName: oldFriendlyName})
                        onForgetRequested: lightbox.action(function () { io.forgetDevice(macAddress) })
                        onRepairRequested: lightbox.action(function () { io.repairDevice(macAddress) })
                    }
                }
            }
        }
    }
}
