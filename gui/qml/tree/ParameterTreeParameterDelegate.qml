import QtQuick 2.15
import QtQuick.Layouts 1.15
import hvr.Enums 1.0
import hvr.CommonDefs 1.0
import "."
import "../controls"
import "../controller"

// One parameter of a page: its name, the value editor for its display type
// and, toggled open, the details (banner, min/default/max, help text). A
// rule cell adds its rule terms below. Edits go to parameterController by
// tree uid; the row shows their outcome as the model's roles change.
Rectangle {
    id: row
    objectName: "parameterRow_" + treeUID

    // The row's roles ("model" of the list delegate); a test may hand its own.
    property var rowData: model

    function role(name, fallback) {
        var value = rowData ? rowData[name] : undefined
        return value === undefined || value === null ? fallback : value
    }

    readonly property string name: role("name", "")
    readonly property bool isValid: role("valid", false)
    readonly property bool isDirty: role("dirty", false)
    readonly property bool readOnly: role("readonly", false)
    readonly property bool liveUpdatable: role("liveupdatable", false)
    readonly property bool windowLive: typeof liveEditMode !== "undefined" && liveEditMode
    readonly property bool isLocked: !liveUpdatable && windowLive
    readonly property bool isLive: liveUpdatable && windowLive && !readOnly
    readonly property int accessLevel: role("accesslevel", Enums.AccessLevel_Undefined)
    readonly property bool isEditable: globalState.accessLevel >= accessLevel && !isLocked && !readOnly
    readonly property int parameterDisplayType: role("parameterdisplaytype", -1)
    readonly property int treeUID: role("treeuid", 0)
    readonly property string units: role("units", "")
    readonly property string helpText: role("helptext", "")
    readonly property string displayValue: role("displayvalue", "")
    readonly property string writtenDisplayValue: role("writtendisplayvalue", "")
    readonly property string placeholderValue: role("placeholdervalue", "")
    readonly property int decimals: role("decimals", 0)
    readonly property string defaultvalue: String(role("defaultvalue", ""))
    readonly property string minvalue: String(role("minvalue", ""))
    readonly property string maxvalue: String(role("maxvalue", ""))
    readonly property bool canBeDefaulted: role("canbedefaulted", false)
    readonly property bool canBeIncremented: role("canbeincremented", false)
    readonly property bool canBeDecremented: role("canbedecremented", false)
    readonly property int advancedParamID: role("advancedparameterid", -1)
    readonly property int baseID: role("parameterbaseid", 0)
    readonly property bool isBlob: parameterDisplayType === CommonDefs.ParamDisplayType_Blob
    readonly property bool isAdvancedSettings: parameterDisplayType === CommonDefs.ParamDisplayType_Advanced
    readonly property bool isRuleCell: parameterDisplayType === CommonDefs.ParamDisplayType_NewRuleCell
    readonly property bool ruleCellIsRestricted: role("rulecellisrestricted", false)
    readonly property bool isNewRuleTermVisible: role("isnewruletermvisible", false) && !ruleCellIsRestricted && !readOnly
    readonly property var newRuleTermCondList1: role("newruletermcondlist1", [""])
    readonly property var newRuleTermCondList2: role("newruletermcondlist2", [""])
    readonly property var newRuleTermOutputList1: role("newruletermoutputlist1", [""])
    readonly property var newRuleTermOutputList2: role("newruletermoutputlist2", [""])
    readonly property var newRuleTermOutputList3: role("newruletermoutputlist3", [""])
    readonly property int newRuleTermCondList1CurrentIndex: role("newruletermcondlist1currentindex", -2)
    readonly property int newRuleTermCondList2CurrentIndex: role("newruletermcondlist2currentindex", -2)
    readonly property int newRuleTermOutputList1CurrentIndex: role("newruletermoutputlist1currentindex", -2)
    readonly property int newRuleTermOutputList2CurrentIndex: role("newruletermoutputlist2currentindex", -2)
    readonly property int newRuleTermOutputList3CurrentIndex: role("newruletermoutputlist3currentindex", -2)

    property bool detailsOpen: false
    readonly property bool hovered: rowHover.containsMouse
    // The live-update dot stays filled a moment after an edit.
    property bool justEdited: false

    function editorFile(type) {
        switch (type) {
        case CommonDefs.ParamDisplayType_Q15_16: return "ParameterTreeParameterQ1516Delegate.qml"
        case CommonDefs.ParamDisplayType_Boolean: return "ParameterTreeParameterBoolDelegate.qml"
        case CommonDefs.ParamDisplayType_Enum: return "ParameterTreeParameterEnumDelegate.qml"
        case CommonDefs.ParamDisplayType_Blob: return "ParameterTreeParameterBlobDelegate.qml"
        case CommonDefs.ParamDisplayType_NewRuleCell: return "ParameterTreeParameterSlotDelegate.qml"
        case CommonDefs.ParamDisplayType_Advanced: return "ParameterTreeParameterAdvancedDelegate.qml"
        }
        return ""
    }
    // A limit as the buttons show it: numbers in fixed point, then the units.
    function limitText(value) {
        var number = Number(value)
        var shown = value !== "" && !isNaN(number) ? number.toLocaleString(Qt.locale(), "f", decimals) : value
        return units !== "" ? shown + " " + units : shown
    }
    function toggleDetails() {
        if (isAdvancedSettings)
            parameterController.setValue(treeUID, displayValue !== "true")
        else
            detailsOpen = !detailsOpen
    }

    implicitHeight: column.height
    height: implicitHeight
    color: isDirty && !isLive ? Colours.params.bgDirty : isLocked ? Colours.params.bgLocked : Colours.params.bgNormal

    Timer { id: editFlash; interval: 250; onTriggered: row.justEdited = false }

    MouseArea {
        id: rowHover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Column {
        id: column
        width: parent.width

        Item {
            id: mainLine
            width: parent.width
            height: Math.max(36, nameText.height + 5)

            Rectangle {
                id: liveDot
                objectName: "liveUpdateDot"
                x: row.advancedParamID === 100075 ? 35 : 5
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                visible: row.isLive
                border.color: Colours.params.liveUpdateIcon
                color: row.isDirty || row.justEdited ? Colours.params.liveUpdateIcon : "transparent"
            }
            Text {
                id: nameText
                objectName: "parameterName"
                anchors.left: liveDot.right
                anchors.leftMargin: 8
                anchors.right: infoIcon.left
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: row.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Styles.body.font
                color: Colours.params.text
            }
            MouseArea {
                objectName: "nameArea"
                anchors.left: parent.left
                anchors.right: editorArea.left
                height: parent.height
                onClicked: row.toggleDetails()
            }
            Image {
                id: infoIcon
                objectName: "parameterInfoIcon"
                anchors.right: unlockHint.left
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                source: !row.isValid ? "../res/icons/i-param-error.png" : "../res/icons/i-param-info.png"
                visible: !row.isValid || (row.hovered && !row.isAdvancedSettings)
            }
            Text {
                id: unlockHint
                objectName: "expandToUnlockHint"
                anchors.right: editorArea.left
                anchors.rightMargin: visible ? 10 : 0
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? implicitWidth : 0
                visible: row.hovered && row.isLocked && !row.readOnly
                text: qsTrId("gui.paramrow.expand_to_unlock")
                font: Styles.caption2.font
                color: Colours.params.infoLocked
            }
            Item {
                id: editorArea
                anchors.right: parent.right
                anchors.rightMargin: 10
                height: parent.height
                width: editor.item ? editor.item.preferredWidth : 0
                Loader {
                    id: editor
                    objectName: "valueEditor"
                    anchors.fill: parent
                    source: row.editorFile(row.parameterDisplayType)
                    enabled: row.isEditable || row.isAdvancedSettings
                    opacity: enabled ? 1 : 0.5
                    onLoaded: item.row = row
                }
                Connections {
                    target: editor.item
                    ignoreUnknownSignals: true
                    function onParameterChanged() {
                        row.justEdited = true
                        editFlash.restart()
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    visible: row.isLocked || row.isAdvancedSettings
                    onClicked: row.toggleDetails()
                }
            }
        }

        Rectangle {
            id: details
            objectName: "parameterDetails"
            width: parent.width
            visible: row.detailsOpen && !row.isAdvancedSettings
            height: visible ? detailsColumn.height + 2 * 25 : 0
            color: "#F8F8F8"

            Column {
                id: detailsColumn
                x: 25
                y: 25
                width: parent.width - 50
                spacing: 10

                Rectangle {
                    objectName: "parameterBanner"
                    width: parent.width
                    height: 25
                    readonly property bool invalidShown: !row.isValid
                    readonly property bool lockedShown: row.isValid && row.isLocked && !row.readOnly
                    visible: invalidShown || lockedShown
                    color: invalidShown ? Colours.params.infoInvalid : Colours.params.infoLocked
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.invalidShown ? qsTrId("gui.paramrow.param_invalid_banner")
                                                  : qsTrId("gui.paramrow.param_locked_banner")
                        font: Styles.caption2.font
                        color: "white"
                    }
                    Text {
                        objectName: "unlockLink"
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        visible: parent.lockedShown
                        text: qsTrId("gui.paramrow.unlock")
                        font.pixelSize: Styles.caption2.font.pixelSize
                        font.underline: true
                        color: "white"
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: io.setLiveUpdate(false)
                        }
                    }
                }

                RowLayout {
                    objectName: "limitButtons"
                    visible: !row.readOnly && !row.isAdvancedSettings && !row.isRuleCell
                    enabled: row.isEditable
                    height: row.isBlob ? 8 : 32
                    spacing: 10
                    KivoButton {
                        objectName: "minButton"
                        visible: row.minvalue !== "" && !row.isBlob
                        enabled: Number(row.maxvalue) >= Number(row.minvalue)
                        implicitHeight: 32
                        text: qsTrId("gui.paramrow.min_text").arg(row.limitText(row.minvalue))
                        onClicked: parameterController.setToMin(row.treeUID)
                    }
                    KivoButton {
                        objectName: "defaultButton"
                        visible: row.defaultvalue !== "" && !row.isBlob
                        enabled: row.canBeDefaulted
                        implicitHeight: 32
                        text: qsTrId("gui.paramrow.default_text").arg(row.limitText(row.defaultvalue))
                        onClicked: parameterController.setToDefault(row.treeUID)
                    }
                    KivoButton {
                        objectName: "maxButton"
                        visible: row.maxvalue !== "" && !row.isBlob
                        enabled: Number(row.maxvalue) >= Number(row.minvalue)
                        implicitHeight: 32
                        text: qsTrId("gui.paramrow.max_text").arg(row.limitText(row.maxvalue))
                        onClicked: parameterController.setToMax(row.treeUID)
                    }
                }

                Text {
                    objectName: "helpText"
                    width: parent.width
                    visible: text !== ""
                    text: row.helpText
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    font: Styles.caption1.font
                    color: Colours.params.text
                    onLinkActivated: if (/^https?:\/\//.test(link)) Qt.openUrlExternally(link)
                }
            }
        }

        Rectangle {
            objectName: "ruleTerms"
            width: parent.width
            visible: row.isRuleCell
            height: visible ? terms.height : 0
            color: row.isLocked ? Colours.params.bgLocked : row.isEditable ? Colours.params.bgNormal : "#F8F8F8"
            Column {
                id: terms
                width: parent.width
                KivoCreateRuleTerm {
                    width: parent.width
                    visible: row.isNewRuleTermVisible
                    rowProperties: row
                }
                Repeater {
                    model: row.isRuleCell && row.treeUID !== 0 ? parameterController.ruleTermsModel(row.treeUID) : null
                    KivoRuleTerm {
                        width: terms.width
                        rowProperties: row
                        myIndex: index
                        updated: IsUpdated
                        conditionList1: ConditionSelectionList1
                        conditionList1Index: ConditionSelectionList1CurrentIndex
                        conditionList2: ConditionSelectionList2
                        conditionList2Index: ConditionSelectionList2CurrentIndex
                        outputList1: OutputSelectionList1
                        outputList1Index: OutputSelectionList1CurrentIndex
                        outputList2: OutputSelectionList2
                        outputList2Index: OutputSelectionList2CurrentIndex
                        outputList3: OutputSelectionList3
                        outputList3Index: OutputSelectionList3CurrentIndex
                        isRestricted: IsRestricted
                        isHidden: IsHidden
                        isReadOnly: IsReadOnly
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: row.hovered ? 2 : 1
        color: !row.isValid ? Colours.params.lnInvalid : row.isLocked ? Colours.params.lnLocked : Colours.params.lnNormal
    }
}
