import QtQuick 2.15
import QtQuick.Layouts 1.15
import hvr.Enums 1.0
import "."
import "../controls"
import "../controls/TextSafety.js" as TextSafety

// The base of every dialog shown in the light box: a title bar, the message
// (rich text: callers escape what comes from outside), the dialog's own
// contents, a line in the type's colour and the button bar. A button emits
// accept(index, this).
Item {
    id: dialog

    property string title: ""
    property string message: ""
    property string icon: ""
    property string link: ""
    // The buttons' texts by index; a button whose text is empty is not shown.
    property var buttons: [qsTrId("gui.button.ack")]
    property int defaultButton: buttons.length === 1 ? 0 : -1
    // Indexes of buttons shown but not offered.
    property var disabledButtons: []
    // Object names of the buttons by index ("dialogButton" + index where
    // none is given).
    property var buttonNames: []
    // What a button does by index (a function); where none is given it
    // closes the dialog with its index.
    property var buttonActions: []
    // The buttons share the whole bar, a line between them, instead of
    // standing at its right end.
    property bool buttonsFillBar: false
    property int type: Enums.DialogType_Plain
    property real desiredWidth: 0
    property real innerWidth: desiredWidth > 0 ? desiredWidth : 550
    property real innerHeight: 100
    property real borderWidth: 10
    property real borderOpacity: 0.3
    property real contentMargins: 15
    property bool acceptEventAccepted: true
    property bool overrideKeyInputBehaviour: false
    default property alias contents: contentHolder.data
    property alias buttonBar: buttonBarLoader.sourceComponent
    readonly property alias buttonBarItem: buttonBarLoader.item
    property font titleFontInUse: Styles.headline.font

    property var stackTopCallbacks: []
    property var _internal_callback: null
    property int _internal_type: 0
    property int _task_type: Enums.TaskType_Generic

    // Opens an http(s) link; tests replace it.
    property var linkOpener: function (url) { Qt.openUrlExternally(url) }

    readonly property color typeColour: type === Enums.DialogType_OK ? Colours.dialog.ok
                                      : type === Enums.DialogType_Info ? Colours.dialog.info
                                      : type === Enums.DialogType_Warning ? Colours.dialog.warning
                                      : type === Enums.DialogType_Query ? Colours.dialog.query
                                      : Colours.dialog.plain
    readonly property string typeIcon: type === Enums.DialogType_OK ? "../res/icons/i-dialog-ok.png"
                                     : type === Enums.DialogType_Info ? "../res/icons/i-dialog-info.png"
                                     : type === Enums.DialogType_Warning ? "../res/icons/i-dialog-warning.png"
                                     : type === Enums.DialogType_Query ? "../res/icons/i-dialog-query.png"
                                     : ""

    signal accept(int index, var thisItem)

    function acceptWrapper(index) {
        accept(index, dialog)
    }

    function pressButton(index) {
        var action = buttonActions[index]
        if (typeof action === "function")
            action()
        else
            acceptWrapper(index)
    }

    // Links other than http(s) (file:, javascript:, a crafted name's) are
    // never opened.
    function openLink(url) {
        if (!TextSafety.isOpenableLink(url)) {
            console.warn("KivoDialog: link not opened")
            return false
        }
        linkOpener(String(url))
        return true
    }

    focus: true
    Keys.onPressed: {
        if (overrideKeyInputBehaviour)
            return
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            if (defaultButton >= 0)
                pressButton(defaultButton)
            event.accepted = true
        } else if (event.key === Qt.Key_Left) {
            // The buttons run from right to left by index.
            if (buttons.length > 0)
                defaultButton = Math.min(buttons.length - 1, defaultButton + 1)
            event.accepted = true
        } else if (event.key === Qt.Key_Right) {
            if (buttons.length > 0)
                defaultButton = Math.max(0, defaultButton - 1)
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "dialogBorder"
        anchors.centerIn: panel
        width: panel.width + 2 * dialog.borderWidth
        height: panel.height + 2 * dialog.borderWidth
        color: Colours.dialog.border
        opacity: dialog.borderOpacity
    }

    Rectangle {
        id: panel
        objectName: "dialogPanel"
        anchors.centerIn: parent
        width: Math.max(dialog.innerWidth, buttonBarLoader.item ? buttonBarLoader.item.implicitWidth : 0)
        height: column.implicitHeight
        color: Colours.dialog.bg

        Column {
            id: column
            width: parent.width

            Rectangle {
                objectName: "dialogTitleBar"
                width: parent.width
                height: dialog.title !== "" ? 40 : 0
                visible: dialog.title !== ""
                color: Colours.dialog.titlebarBg
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Image {
                        visible: dialog.icon !== ""
                        source: dialog.icon
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "dialogTitle"
                        text: dialog.title
                        textFormat: Text.PlainText
                        font: dialog.titleFontInUse
                        color: Colours.dialog.titlebarText
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, panel.width - 60)
                    }
                }
            }

            Item {
                width: parent.width
                height: contentHolder.children.length === 0 ? 20 : 0
            }

            TextEdit {
                id: messageText
                objectName: "dialogMessage"
                visible: dialog.message !== ""
                width: parent.width
                leftPadding: dialog.type === Enums.DialogType_Plain ? 20 : 7 + typeIconImage.width + 13
                rightPadding: 20
                bottomPadding: dialog.contentMargins
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                text: Links.styled(dialog.message)
                font: Styles.body.font
                color: Colours.params.text
                onLinkActivated: dialog.openLink(link)
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: messageText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }

            Item {
                id: contentHolder
                width: parent.width
                height: childrenRect.height
            }

            Item {
                width: parent.width
                height: dialog.type === Enums.DialogType_Plain ? 0 : 4
                // The icon on the line reaches over the button bar.
                z: 1
                Rectangle {
                    objectName: "dialogTypeLine"
                    anchors.fill: parent
                    color: dialog.typeColour
                }
                Image {
                    id: typeIconImage
                    objectName: "dialogTypeIcon"
                    visible: dialog.typeIcon !== ""
                    source: dialog.typeIcon
                    x: 7
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? implicitWidth : 0
                }
            }

            Loader {
                id: buttonBarLoader
                width: parent.width
                sourceComponent: defaultButtonBar
            }
        }
    }

    Component {
        id: defaultButtonBar
        Rectangle {
            id: bar
            objectName: "dialogButtonBar"
            readonly property bool fill: dialog.buttonsFillBar
            readonly property int shownCount: Math.max(1, dialog.buttons.filter(function (text) {
                return text !== ""
            }).length)
            // A filled bar shares its width equally and is as wide as its
            // widest button needs.
            readonly property real widestButton: {
                var widest = 0
                for (var i = 0; i < buttonRow.children.length; ++i) {
                    var child = buttonRow.children[i]
                    if (child.visible && child.buttonIndex !== undefined)
                        widest = Math.max(widest, child.implicitWidth)
                }
                return widest
            }
            implicitWidth: fill ? shownCount * widestButton + (shownCount - 1) * buttonRow.spacing
                                : buttonRow.implicitWidth + 20
            height: 45
            // Through the gaps of a filled bar its colour draws the lines
            // between the buttons.
            color: fill ? Colours.params.lnNormal : Colours.dialog.buttonBg
            // Button 0 on the right, the others leftwards by index, as in
            // every dialog of the program.
            Row {
                id: buttonRow
                anchors.right: parent.right
                anchors.rightMargin: bar.fill ? 0 : 10
                anchors.verticalCenter: parent.verticalCenter
                layoutDirection: Qt.RightToLeft
                spacing: bar.fill ? 1 : 5
                Repeater {
                    model: dialog.buttons
                    KivoButton {
                        readonly property int buttonIndex: index
                        objectName: dialog.buttonNames[index] !== undefined ? dialog.buttonNames[index]
                                                                            : "dialogButton" + index
                        visible: modelData !== ""
                        text: modelData
                        enabled: dialog.disabledButtons.indexOf(index) < 0
                        font: index === dialog.defaultButton ? Styles.headline.font : Styles.body.font
                        width: bar.fill ? (bar.width - (bar.shownCount - 1) * buttonRow.spacing) / bar.shownCount
                                        : Math.max(50, implicitWidth)
                        implicitHeight: bar.fill ? bar.height : 35
                        onClicked: dialog.pressButton(index)
                    }
                }
            }
        }
    }
}
