import QtQuick 2.15
import "."
import "../controls"
import "../dialogs"
import "../controls/TextSafety.js" as TextSafety

// The program's name, versions, databases, Bluetooth stack, the user's
// access level and year; a link to the maker's site; the acknowledgements.
KivoDialog {
    id: dialog
    objectName: "aboutDialog"

    readonly property string siteUrl: Links.site
    readonly property string description: qsTrId("gui.about.description")
        .arg(globalState.nameAndVersion).arg(globalState.qdxVersion)
        .arg(globalState.oemVersion !== "" ? globalState.oemVersion : qsTrId("gui.about.no_oem_database"))
        .arg(globalState.btStack).arg(EnumerationToString.accessLevelToString(globalState.accessLevel))
        .arg(globalState.appYear)

    title: qsTrId("gui.about.title")
    buttons: [qsTrId("gui.button.close")]
    defaultButton: 0
    innerWidth: 500
    innerHeight: 300

    Item {
        width: parent.width
        height: Math.max(dialog.innerHeight, content.height)

        Column {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            bottomPadding: 20

            TextEdit {
                objectName: "aboutDescription"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: dialog.description
                font: Styles.body.font
                color: Colours.params.text
            }

            Item { width: 1; height: 10 }

            Text {
                id: siteLink
                objectName: "aboutSiteLink"
                textFormat: Text.RichText
                text: Links.anchor(dialog.siteUrl, dialog.siteUrl)
                font: Styles.body.font
                onLinkActivated: dialog.openLink(link)
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: siteLink.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }

            Item { width: 1; height: 20 }

            KivoButton {
                objectName: "acknowledgementsButton"
                text: qsTrId("gui.about.acknowledgements")
                onClicked: lightbox.showItem("periphery/Acknowledgements.qml")
            }

            Item { width: 1; height: 20; visible: engSampleBanner.visible }

            Rectangle {
                id: engSampleBanner
                visible: globalState.isEngSample()
                width: parent.width
                height: 20
                color: "#FFD401"
                Image {
                    anchors.fill: parent
                    fillMode: Image.TileHorizontally
                    source: engSampleBanner.visible ? "../res/eng-sample-stripes.png" : ""
                }
            }
        }
    }
}
