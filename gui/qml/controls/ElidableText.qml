import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A text cut at the right, with its whole text (or altText) as tool tip.
Text {
    id: label
    property string altText: ""
    property bool alwaysShowAltText: true
    // For a text inside another mouse area: that area's hover decides.
    property var toolTipVisibilityOverride: undefined

    readonly property bool toolTipAvailable: truncated || (alwaysShowAltText && altText !== "")
    readonly property bool toolTipShown: toolTipAvailable
                                         && (toolTipVisibilityOverride !== undefined ? !!toolTipVisibilityOverride
                                                                                     : hover.containsMouse)

    elide: Text.ElideRight

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: label.toolTipAvailable && label.toolTipVisibilityOverride === undefined
        acceptedButtons: Qt.NoButton
        propagateComposedEvents: true
        onWheel: wheel.accepted = false
    }

    ToolTip {
        visible: label.toolTipShown
        delay: 500
        timeout: 5000
        contentItem: Text {
            text: label.altText !== "" ? label.altText : label.text
            textFormat: Text.PlainText
            font: Styles.body.font
            wrapMode: Text.WordWrap
            width: Math.min(450, implicitWidth)
        }
        width: Math.min(450, contentItem.implicitWidth + 20)
    }
}
