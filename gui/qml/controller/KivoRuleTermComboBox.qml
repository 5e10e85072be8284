import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"

// A combo box over a list of texts (the entries of a rule term's selection
// list, release numbers). The pop-up opens below the box, aligned to its
// right edge, as wide as the box or its widest entry. The entries are
// names from the chair and the database: shown as plain text.
ComboBox {
    id: box

    property color bgColor: Colours.params.transparent
    property bool valueSet: true
    property real popupWidth: width
    // Shown in place of the current entry while not empty (an unset choice).
    property string overrideText: ""

    implicitWidth: 170
    implicitHeight: 30
    font: Styles.body.font
    hoverEnabled: true

    displayText: overrideText !== "" ? overrideText : currentText

    TextMetrics {
        id: metrics
        font: Styles.headline.font
    }
    function measurePopup() {
        var widest = 0
        var m = box.model
        var count = m ? (m.length !== undefined ? m.length : 0) : 0
        for (var i = 0; i < count; ++i) {
            metrics.text = String(m[i])
            widest = Math.max(widest, metrics.advanceWidth)
        }
        popupWidth = Math.max(box.width, widest + 25)
    }
    onModelChanged: measurePopup()
    onWidthChanged: measurePopup()

    contentItem: Text {
        id: shown
        objectName: "ruleTermComboText"
        leftPadding: 8
        rightPadding: box.indicator.width + 12
        text: box.displayText
        textFormat: Text.PlainText
        font: box.font
        color: box.enabled && box.valueSet ? Colours.params.text : Colours.params.border
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    indicator: Image {
        x: box.width - width - 8
        y: (box.height - height) / 2
        source: !box.enabled ? "../res/icons/i-param-enum-arrow-disabled.png"
              : box.hovered ? "../res/icons/i-param-enum-arrow-hover.png"
              : "../res/icons/i-param-enum-arrow.png"
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 30
        radius: 5
        border.color: Colours.params.border
        color: box.bgColor
    }

    delegate: ItemDelegate {
        width: box.popupWidth
        height: 30
        highlighted: box.highlightedIndex === index
        contentItem: Text {
            text: modelData
            textFormat: Text.PlainText
            font: index === box.currentIndex ? Styles.headline.font : Styles.body.font
            color: Colours.params.text
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: highlighted ? Colours.params.backgroundColorHover : Colours.params.bgNormal
        }
    }

    popup: Popup {
        y: box.height
        x: box.width - width
        width: box.popupWidth
        implicitHeight: Math.min(contentItem.implicitHeight + 2, 400)
        padding: 1
        onAboutToShow: box.measurePopup()
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            color: Colours.params.bgNormal
            border.color: Colours.params.border
        }
    }

    // The whole entry while the box elides it; plain text, as the box shows it.
    ToolTip {
        objectName: "ruleTermComboToolTip"
        visible: box.hovered && shown.truncated
        delay: 500
        timeout: 5000
        contentItem: Text {
            text: box.displayText
            textFormat: Text.PlainText
            font: Styles.body.font
            color: Colours.params.text
        }
    }
}
