pragma Singleton
import QtQuick 2.15

// The one palette of every page, by area. "#057AE1" marks live editing and
// locked values, "#E72020"/"#E94F51" invalid values and warnings, "#FEFFDF"
// a change not yet written, "#CFE9E8" hover.
QtObject {
    // Every link, wherever it is shown.
    readonly property color link: "#057AE1"
    readonly property QtObject params: QtObject {
        readonly property color text: "#002B70"
        readonly property color textValue: "#0D2B70"
        readonly property color textValueInvalid: "#E72020"
        readonly property color placeholderText: "#B3B3B3"
        readonly property color selectedText: "white"
        readonly property color selectedTextBackground: "#0078D7"
        readonly property color textFieldBorder: "#D8DADA"
        readonly property color textFieldBorderInvalid: "#E72020"
        readonly property color bgLocked: "#14057AE1"
        readonly property color bgDirty: "#FEFFDF"
        readonly property color bgNormal: "white"
        readonly property color bgToolTip: "#f6f6f6"
        readonly property color lnNormal: "#D8DADA"
        readonly property color lnLocked: "#057AE1"
        readonly property color lnInvalid: "#E94F51"
        readonly property color liveUpdateIcon: "#4874E8"
        readonly property color infoLocked: "#057AE1"
        readonly property color infoInvalid: "#E94F51"
        readonly property color backgroundColorHover: "#CFE9E8"
        readonly property color transparent: "transparent"
        readonly property color border: "#CCCCCC"
    }
    readonly property QtObject addFunctionDialog: QtObject {
        readonly property color text: "#445873"
        readonly property color background: "#F0EFF5"
        readonly property color rowSelect: "#F0EFF5"
        readonly property color rowHover: Qt.darker("#F0EFF5", 1.05)
        readonly property color rowNormal: "white"
        readonly property color tabActive: "#E1E0E7"
        readonly property color tabInactive: "#F0EFF5"
        readonly property color seperator: "#AFB0B2"
        readonly property color rowSeperator: "#E1E0E7"
        readonly property color headerBkg: "#EBF5FD"
        readonly property color listHeadingBkg: "#EBF5FD"
    }
    readonly property QtObject systemSummaryDialog: QtObject {
        readonly property color text: "#008999"
        readonly property color hwVariantText: "#445873"
        readonly property color headerText: "#496185"
        readonly property color headerBkg: "#EBF5FD"
        readonly property color rowSelected: "#F0EFF5"
        readonly property color rowNormal: "white"
        readonly property color rowSeperator: "#E2E1E6"
    }
    readonly property QtObject bundleDialog: QtObject {
        readonly property color text: "#445873"
        readonly property color headerText: "#496185"
        readonly property color headerBkg: "#EBF5FD"
        readonly property color rowHover: Qt.darker("#F0EFF5", 1.05)
        readonly property color rowSelected: "#F0EFF5"
        readonly property color rowNormal: "white"
        readonly property color rowSeperator: "#E2E1E6"
    }
    readonly property QtObject joystickShapingDialog: QtObject {
        readonly property color activeDeflection: "#429dff"
        readonly property color nonInitialValue: "#5ac8fa"
        readonly property color initialValue: "#e5e5ea"
        readonly property color backgroundDark: "#f0f0f0"
        readonly property color backgroundLight: "#ffffff"
        readonly property color lines: "#d8d8d8"
    }
    readonly property QtObject ruleTerm: QtObject {
        readonly property color addButton: "#9C9C9C"
        readonly property color addButtonNotHovered: "#D8DADA"
        readonly property color bgNewRuleTerm: "#a5e5ff"
    }
    readonly property QtObject checkbox: QtObject {
        readonly property color border: "#D8DADA"
        readonly property color checkmark: "#057AE1"
    }
    readonly property QtObject dialog: QtObject {
        readonly property color ok: "#86DD5B"
        readonly property color info: "#4874E8"
        readonly property color warning: "#E72020"
        readonly property color query: "#677F92"
        readonly property color plain: "transparent"
        readonly property color buttonBg: "#F2F2F2"
        readonly property color titlebarText: "#31556C"
        readonly property color titlebarBg: "#F0F0F0"
        readonly property color bg: "white"
        readonly property color border: "black"
        readonly property color greyText: "#888888"
    }
    readonly property QtObject mainToolbar: QtObject {
        readonly property color background: "#F2F2F2"
        readonly property color text: "#002B45"
        readonly property color line: "#64B9C1"
        readonly property color bulkBackground: "#32556C"
        readonly property color liveEditBackground: "#057AE1"
        readonly property color liveButtonHover: Qt.lighter(liveEditBackground, 1.2)
        readonly property color liveButtonPressed: Qt.lighter(liveEditBackground, 1.4)
        readonly property color button: "#32556C"
        readonly property color buttonHover: Qt.lighter(button, 1.2)
        readonly property color buttonPressed: Qt.lighter(button, 1.4)
        readonly property color buttonText: "white"
        readonly property color notConnectedText: "#A9A9A9"
        readonly property color poweredOffText: "#92AAE9"
    }
    readonly property QtObject secondMenu: QtObject {
        readonly property color headerBg: "#9AD1D5"
        readonly property color headerText: "white"
        readonly property color lightGrey: "#EBEBEB"
        readonly property color itemUnselected: "white"
        readonly property color itemHovered: "#EEE"
        readonly property color itemSelected: "#DDD"
    }
    readonly property QtObject liveDiagnostics: QtObject {
        readonly property color sectionTextSelected: "white"
        readonly property color sectionTextUnselected: "black"
        readonly property color sectionBgUnselected: "#EBF5FF"
        readonly property color sectionBgHovered: "#4BA9FB"
        readonly property color sectionBgSelected: "#057AE1"
        readonly property color itemUnselected: "white"
        readonly property color itemHovered: "#CFE9E8"
        readonly property color tabUnselected: "#F3F3F3"
        readonly property color tabHovered: "#D8DADA"
        readonly property color tabSelected: "white"
        readonly property color tabText: "#002B45"
        readonly property color tabTextDisabled: "#808080"
        readonly property color text: "#002B70"
    }
}
