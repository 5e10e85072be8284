import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// One screen's tab of the live-diagnostics window.
AbstractButton {
    id: tab

    property var model: null
    property string source: ""
    property int ldScreen: 0
    property int index: 0
    property bool selected: false

    implicitHeight: 40
    implicitWidth: label.implicitWidth + 32
    hoverEnabled: true

    background: Rectangle {
        color: tab.selected ? Colours.liveDiagnostics.tabSelected
                            : tab.hovered ? Colours.liveDiagnostics.tabHovered : Colours.liveDiagnostics.tabUnselected
        border.color: Colours.liveDiagnostics.tabHovered
    }
    contentItem: Text {
        id: label
        text: tab.text
        textFormat: Text.PlainText
        font: Styles.headline.font
        color: tab.enabled ? Colours.liveDiagnostics.tabText : Colours.liveDiagnostics.tabTextDisabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
