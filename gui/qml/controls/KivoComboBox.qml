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
    readonly property var popupItem: popup
    property var shownModel: null
    readonly property int visibleRowCount: visibleRows.count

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
    // The rows the pop-up lists: for an item model only the visible ones.
    ListModel { id: visibleRows }
    function refreshRows() {
        visibleRows.clear()
        var m = shownModel
        for (var i = 0; i < rowCount(m); ++i) {
            if (isAbstractItemModel && !rowVisible(m, i))
                continue
            var s = isAbstractItemModel ? rowData(m, i, sectionRole) : undefined
            visibleRows.append({ row: i, label: textOf(i),
                                 icon: isAbstractItemModel ? iconPath(rowData(m, i, iconRole)) : "",
                                 section: s === undefined || s === null ? "" : String(s) })
        }
    }
    function textOf(row) {
        if (!isAbstractItemModel)
            return shownModel && row >= 0 && row < shownModel.length ? String(shownModel[row]) : ""
        var t = rowData(shownModel, row, displayRole)
        return t === undefined || t === null ? "" : String(t)
    }
    function iconPath(decoration) {
        return decoration === undefined || decoration === null || decoration === "" ? ""
                                                                                 : "../res/icons/" + decoration + ".png"
    }

    function refreshShown() {
        refreshRows()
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
        // Set anew even for the same model, so what depends on its rows follows.
        onTriggered: { combo.shownModel = null; combo.shownModel = combo.model; combo.refreshShown() }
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
        source: !combo.enabled ? "../res/icons/i-param-enum-arrow-disabled.png"
              : combo.isHovered ? "../res/icons/i-param-enum-arrow-hover.png" : "../res/icons/i-param-enum-arrow.png"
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
            for (var i = 0; i < visibleRows.count; ++i)
                if (visibleRows.get(i).section !== "")
                    return true
            return false
        }
        readonly property int headingCount: {
            if (!hasSections)
                return 0
            var n = 0
            var last = null
            for (var i = 0; i < visibleRows.count; ++i) {
                var section = visibleRows.get(i).section
                if (section !== last)
                    ++n
                last = section
            }
            return n
        }
        width: {
            var widest = 0
            for (var i = 0; i < visibleRows.count; ++i)
                widest = Math.max(widest, headlineMetrics.advanceWidth(visibleRows.get(i).label))
            return Math.max(combo.width + 5, widest + 55)
        }
        // Rows and headings are 30 high; the list is not yet laid out when
        // the pop-up opens.
        height: combo.visibleRowCount === 0 ? 32 : Math.min((combo.visibleRowCount + headingCount) * 30, 400) + 2
        onAboutToShow: combo.refreshRows()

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
                model: visibleRows
                section.property: popup.hasSections ? "section" : ""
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
                    objectName: "comboRow" + model.row
                    width: list.width
                    height: 30
                    color: rowArea.containsMouse ? Colours.params.backgroundColorHover : "transparent"
                    Image {
                        id: rowImage
                        anchors.left: parent.left
                        anchors.leftMargin: popup.hasSections ? 30 : 10
                        anchors.verticalCenter: parent.verticalCenter
                        source: model.icon
                        width: model.icon === "" ? 0 : implicitWidth
                    }
                    Text {
                        anchors.left: rowImage.right
                        anchors.leftMargin: model.icon === "" ? 0 : 10
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: model.label
                        textFormat: Text.PlainText
                        font: model.row === combo.currentIndex ? Styles.headline.font : Styles.body.font
                        color: Colours.params.text
                        elide: Text.ElideRight
                    }
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: combo.choose(model.row)
                    }
                }
            }
        }
    }
}
