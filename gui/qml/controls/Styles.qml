pragma Singleton
import QtQuick 2.15

// The text styles of every page ("Styles.body.font"). No family is set:
// the application font chosen at start-up applies.
QtObject {
    readonly property QtObject title1: QtObject { readonly property font font: Qt.font({pixelSize: 37, weight: Font.Normal}) }
    readonly property QtObject title2: QtObject { readonly property font font: Qt.font({pixelSize: 25, weight: Font.Normal}) }
    readonly property QtObject title2bold: QtObject { readonly property font font: Qt.font({pixelSize: 25, weight: Font.DemiBold}) }
    readonly property QtObject title3: QtObject { readonly property font font: Qt.font({pixelSize: 18, weight: Font.Normal}) }
    readonly property QtObject title3bold: QtObject { readonly property font font: Qt.font({pixelSize: 18, weight: Font.Bold}) }
    readonly property QtObject homepageNumber: QtObject { readonly property font font: Qt.font({pixelSize: 25, weight: Font.Normal}) }
    readonly property QtObject headline: QtObject { readonly property font font: Qt.font({pixelSize: 16, weight: Font.DemiBold}) }
    readonly property QtObject subhead: QtObject { readonly property font font: Qt.font({pixelSize: 13, weight: Font.DemiBold}) }
    readonly property QtObject subheadCapitalized: QtObject { readonly property font font: Qt.font({pixelSize: 13, weight: Font.DemiBold, capitalization: Font.AllUppercase}) }
    readonly property QtObject body: QtObject { readonly property font font: Qt.font({pixelSize: 16, weight: Font.Normal}) }
    readonly property QtObject bodybold: QtObject { readonly property font font: Qt.font({pixelSize: 16, weight: Font.DemiBold}) }
    readonly property QtObject footnote: QtObject { readonly property font font: Qt.font({pixelSize: 15, weight: Font.Normal}) }
    readonly property QtObject caption1: QtObject { readonly property font font: Qt.font({pixelSize: 14, weight: Font.Normal}) }
    readonly property QtObject caption2: QtObject { readonly property font font: Qt.font({pixelSize: 13, weight: Font.Normal}) }
    readonly property QtObject docWindow_MenuHeader_Line1: QtObject { readonly property font font: Qt.font({pixelSize: 14, weight: Font.DemiBold}) }
    readonly property QtObject docWindow_MenuHeader_Line2: QtObject { readonly property font font: Qt.font({pixelSize: 20, weight: Font.DemiBold}) }
    readonly property QtObject docWindow_MenuHeader_Line3: QtObject { readonly property font font: Qt.font({pixelSize: 14, weight: Font.DemiBold}) }
    readonly property QtObject comboBoxLightItalic: QtObject { readonly property font font: Qt.font({pixelSize: 16, weight: Font.Light, italic: true}) }
    readonly property QtObject comboBoxLight: QtObject { readonly property font font: Qt.font({pixelSize: 12, weight: Font.Light}) }
    readonly property QtObject sipAndPuffLarge: QtObject { readonly property font font: Qt.font({pixelSize: 32, weight: Font.Bold}) }
    readonly property QtObject sipAndPuff: QtObject { readonly property font font: Qt.font({pixelSize: 22, weight: Font.DemiBold}) }
}
