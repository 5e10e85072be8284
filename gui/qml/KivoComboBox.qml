import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.Enums 1.0
import "."

// A choice box over an item model (or a plain list) with a pop-up list of
// the model's visible rows, grouped by section.
MouseArea {
    id: combo

    property var model: null
    property int currentIndex: -1
    property var currentValue: -1
    property int alignment: Qt.AlignLeft
    property int displayRole: Qt.DisplayRole
    property int valueRole: -1
    property int iconRole: Qt.DecorationRole
    property int sectionRole: Enums.EnumSectionRole
    property string sectionRoleName: "section"
    property int visibilityRole: Enums.EnumVisibilityRole
    property real popupVerticalOffset: 0
    property bool setIndexOnSelection: false
    property bool isAbstractItemModel: true
    property bool hoverEffects: true
    property bool modifyStyleForRuleCells: false
    readonly property real uncroppedComboBoxWidth: shownText.implicitWidth + shownIcon.width + arrow.width + 40

    // What the box shows now.
    property string currentText: ""
    property string currentIcon: ""
    property string currentSection: ""
    readonly property bool isHovered: !hoverEffects || containsMouse || popup.opened
    readonly property alias popupOpen: popup.opened
    property var shownModel: null
    readonly property int visibleRowCount: countVisibleRows(shownModel)

    signal itemSelected(var value)

    hoverEnabled: true
    implicitWidth: 160
    implicitHeight: 30

    function rowData(m, row, role) {
        if (!m || role < 0)
            return undefined
        return m.data(m.index(row, 0), role)
    }
    function rowVisible(m, row) {
        var v = rowData(m, row, visibilityRole)
        return v === undefined || v === null || !!v
    }
    function rowCount(m) {
        if (!m)
            return 0
        return isAbstractItemModel ? m.rowCount() : m.length
    }
    function countVisibleRows(m) {
        var n = 0
        for (var i = 0; i < rowCount(m); ++i)
            if (!isAbstractItemModel || rowVisible(m, i))
                ++n
        return n
    }
    function textOf(row) {
        if (!isAbstractItemModel)
            return shownModel && row >= 0 && row < shownModel.length ? String(shownModel[row]) : ""
        var t = rowData(shownModel, row, displayRole)
        return t === undefined || t === null ? "" : String(t)
    }
    function iconPath(decoration) {
        return decoration === undefined || decoration === null || decoration === "" ? ""
                                                                                 : "res/icons/" + decoration + ".png"
    }

    function refreshShown() {
        if (!isAbstractItemModel) {
            currentValue = currentIndex
            currentText = textOf(currentIndex)
            currentIcon = ""
            currentSection = ""
            return
        }
        var valid = shownModel && currentIndex >= 0 && currentIndex < shownModel.rowCount()
        if (!valid) {
            currentValue = -1
            currentText = qsTrId("gui.enum.unset_invalid_value")
            currentIcon = ""
            currentSection = ""
            return
        }
        currentValue = valueRole >= 0 ? rowData(shownModel, currentIndex, valueRole) : currentIndex
        currentText = textOf(currentIndex)
        currentIcon = iconPath(rowData(shownModel, currentIndex, iconRole))
        var s = rowData(shownModel, currentIndex, sectionRole)
        currentSection = s === undefined || s === null ? "" : String(s)
    }

    function choose(row) {
        if (setIndexOnSelection)
            currentIndex = row
        var value = row
        if (valueRole >= 0 && isAbstractItemModel && row >= 0 && row < rowCount(shownModel))
            value = rowData(shownModel, row, valueRole)
        popup.close()
        itemSelected(value)
    }

    onCurrentIndexChanged: refreshShown()
    // A model being rebuilt may be null for a moment: taken over on the
    // next turn.
    onModelChanged: takeModel.restart()
    Component.onCompleted: { shownModel = model; refreshShown() }
    Timer {
        id: takeModel
        interval: 0
        onTriggered: { combo.shownModel = combo.model; combo.refreshShown() }
    }
    Connections {
        target: combo.isAbstractItemModel ? combo.shownModel : null
        ignoreUnknownSignals: true
        function onModelReset() { takeModel.restart() }
        function onDataChanged() { combo.refreshShown() }
    }

    // The click that closes the pop-up must not open it again.
    Timer { id: justClosed; interval: 0 }
    onPressed: {
        if (justClosed.running || popup.opened)
            return
        popup.open()
    }

    // ---- the box
    Rectangle {
        anchors.fill: parent
        visible: combo.modifyStyleForRuleCells
        radius: 5
        color: "transparent"
        border.width: 1
        border.color: "#CCCCCC"
    }
    Rectangle {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20
        color: combo.isHovered && !combo.modifyStyleForRuleCells ? Colours.params.lnNormal : "transparent"
    }
    Rectangle {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20
        color: combo.isHovered ? Colours.params.lnNormal : "transparent"
    }
    Image {
        id: shownIcon
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        source: combo.currentIcon
        width: combo.currentIcon === "" ? 0 : implicitWidth
    }
    Column {
        anchors.left: shownIcon.right
        anchors.leftMargin: 10
        anchors.right: arrow.left
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        Text {
            visible: combo.currentSection !== ""
            width: parent.width
            text: combo.currentSection
            textFormat: Text.PlainText
            font: Styles.comboBoxLight.font
            color: Colours.params.text
            elide: Text.ElideRight
        }
        Text {
            id: shownText
            objectName: "comboText"
            width: parent.width
            text: combo.currentText
            textFormat: Text.PlainText
            font: combo.currentSection !== "" ? Styles.caption1.font : Styles.body.font
            color: Colours.params.textValue
            elide: Text.ElideRight
            horizontalAlignment: combo.alignment === Qt.AlignRight ? Text.AlignRight
                               : combo.alignment === Qt.AlignHCenter ? Text.AlignHCenter : Text.AlignLeft
        }
    }
    Image {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        source: !combo.enabled ? "res/icons/i-param-enum-arrow-disabled.png"
              : combo.isHovered ? "res/icons/i-param-enum-arrow-hover.png" : "res/icons/i-param-enum-arrow.png"
    }

    FontMetrics { id: headlineMetrics; font: Styles.headline.font }

    // ---- the pop-up
    Popup {
        id: popup
        objectName: "comboPopup"
        y: combo.height - 1 + combo.popupVerticalOffset
        x: combo.width + 5 - width
        padding: 1
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: justClosed.start()

        readonly property bool hasSections: {
            if (!combo.isAbstractItemModel || !combo.shownModel)
                return false
            for (var i = 0; i < combo.rowCount(combo.shownModel); ++i) {
                var s = combo.rowData(combo.shownModel, i, combo.sectionRole)
                if (s !== undefined && s !== null && String(s) !== "")
                    return true
            }
            return false
        }
        width: {
            var widest = 0
            for (var i = 0; i < combo.rowCount(combo.shownModel); ++i)
                if (!combo.isAbstractItemModel || combo.rowVisible(combo.shownModel, i))
                    widest = Math.max(widest, headlineMetrics.advanceWidth(combo.textOf(i)))
            return Math.max(combo.width + 5, widest + 55)
        }
        height: combo.visibleRowCount === 0 ? 32 : Math.min(list.contentHeight, 400) + 2

        background: Rectangle { color: "#F2F2F2"; border.width: 1; border.color: "#B3B2B3" }

        contentItem: Item {
            Text {
                objectName: "comboNoValues"
                visible: combo.visibleRowCount === 0
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("gui.enum.no_available_values")
                font: Styles.comboBoxLightItalic.font
                color: Colours.params.text
            }
            ListView {
                id: list
                objectName: "comboList"
                anchors.fill: parent
                visible: combo.visibleRowCount > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: combo.shownModel
                section.property: popup.hasSections ? combo.sectionRoleName : ""
                section.delegate: Text {
                    width: list.width
                    height: 30
                    leftPadding: 10
                    verticalAlignment: Text.AlignVCenter
                    text: section
                    textFormat: Text.PlainText
                    font: Styles.comboBoxLightItalic.font
                    color: Colours.params.text
                }
                delegate: Rectangle {
                    id: row
                    readonly property bool shown: !combo.isAbstractItemModel || combo.rowVisible(combo.shownModel, index)
                    readonly property string rowIcon: combo.isAbstractItemModel
                                                      ? combo.iconPath(combo.rowData(combo.shownModel, index, combo.iconRole)) : ""
                    objectName: "comboRow" + index
                    width: list.width
                    height: shown ? 30 : 0
                    visible: shown
                    color: rowArea.containsMouse ? Colours.params.backgroundColorHover : "transparent"
                    Image {
                        id: rowImage
                        anchors.left: parent.left
                        anchors.leftMargin: popup.hasSections ? 30 : 10
                        anchors.verticalCenter: parent.verticalCenter
                        source: row.rowIcon
                        width: row.rowIcon === "" ? 0 : implicitWidth
                    }
                    Text {
                        anchors.left: rowImage.right
                        anchors.leftMargin: row.rowIcon === "" ? 0 : 10
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: combo.textOf(index)
                        textFormat: Text.PlainText
                        font: index === combo.currentIndex ? Styles.headline.font : Styles.body.font
                        color: Colours.params.text
                        elide: Text.ElideRight
                    }
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: combo.choose(index)
                    }
                }
            }
        }
    }
}
