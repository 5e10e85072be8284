import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// The program's button. "disabled" is a soft disable: the button stays
// enabled so that its tool tip can say why; it still emits clicked, but
// customClicked only while not disabled (callers that use disabled listen
// to customClicked).
Button {
    id: control

    property color backgroundColor: "#F2F2F2"
    property color textColor: "#31556C"
    property color textColorDisabled: Qt.darker("#F2F2F2", 1.7)
    property color backgroundColorHover: "#CFE9E8"
    property color backgroundColorPressed: Colours.secondMenu.headerBg
    property string iconSource: ""
    property real mimimumWidth: 0
    property bool fakeDisabledIcon: false
    property bool disabled: false
    readonly property bool isDisabled: !enabled || disabled
    property string description: ""
    property string whyDisabled: ""

    readonly property string toolTipText: disabled && whyDisabled !== "" ? whyDisabled : description
    readonly property bool toolTipShown: hovered && toolTipText !== ""
    // The icon file shown: the "-disabled" variant while disabled.
    readonly property string shownIconSource: iconSource === "" || !isDisabled || fakeDisabledIcon
                                              ? iconSource : disabledVariant(iconSource)

    signal customClicked()

    // "../res/icons/i-chair-read.png" -> "../res/icons/i-chair-read-disabled.png":
    // before the first "." of the file name, not of a folder.
    function disabledVariant(source) {
        var s = String(source)
        var nameStart = s.lastIndexOf("/") + 1
        var dot = s.indexOf(".", nameStart)
        return dot < 0 ? s + "-disabled" : s.substring(0, dot) + "-disabled" + s.substring(dot)
    }

    onClicked: if (!isDisabled) customClicked()
    onDisabledChanged: if (!disabled) whyDisabled = ""

    font: Styles.body.font
    implicitHeight: 45
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: true

    ToolTip.text: toolTipText
    ToolTip.visible: toolTipShown
    ToolTip.delay: 700
    ToolTip.timeout: 5000

    background: Rectangle {
        implicitWidth: 50
        color: !control.isDisabled && control.hovered
               ? (control.pressed ? control.backgroundColorPressed : control.backgroundColorHover)
               : control.backgroundColor
        Behavior on color { ColorAnimation { duration: 100 } }
    }

    contentItem: RowLayout {
        spacing: 5
        Item { Layout.fillWidth: true }
        Image {
            objectName: "buttonIcon"
            visible: control.iconSource !== ""
            source: control.shownIconSource
            opacity: control.isDisabled && control.fakeDisabledIcon ? 0.3 : 1
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "buttonText"
            visible: control.text !== ""
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.isDisabled ? control.textColorDisabled : control.textColor
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Layout.minimumWidth: control.mimimumWidth
            Layout.maximumWidth: Math.max(implicitWidth, control.mimimumWidth)
            Layout.alignment: Qt.AlignVCenter
        }
        Item { Layout.fillWidth: true }
    }
}
