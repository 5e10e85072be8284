import QtQuick 2.15
import QtTest 1.15
import "qrc:/gui/controls"

// The singletons every page relies on: the palette, the fonts and the
// access-level texts (translated, never a raw id).
TestCase {
    name: "Styles"

    function test_palette_data() {
        return [
            { tag: "params.text", value: Colours.params.text, expected: "#002b70" },
            { tag: "params.bgLocked", value: Colours.params.bgLocked, expected: "#14057ae1" },
            { tag: "params.backgroundColorHover", value: Colours.params.backgroundColorHover, expected: "#cfe9e8" },
            { tag: "dialog.warning", value: Colours.dialog.warning, expected: "#e72020" },
            { tag: "dialog.plain", value: Colours.dialog.plain, expected: "#00000000" },
            { tag: "addFunctionDialog.rowHover", value: Colours.addFunctionDialog.rowHover,
              expected: Qt.darker("#F0EFF5", 1.05) },
            { tag: "mainToolbar.buttonPressed", value: Colours.mainToolbar.buttonPressed,
              expected: Qt.lighter("#32556C", 1.4) },
            { tag: "secondMenu.headerBg", value: Colours.secondMenu.headerBg, expected: "#9ad1d5" },
        ]
    }
    function test_palette(data) {
        verify(Qt.colorEqual(data.value, data.expected), data.tag + " is " + data.value)
    }

    function test_fonts_data() {
        return [
            { tag: "title1", font: Styles.title1.font, size: 37, weight: Font.Normal, italic: false },
            { tag: "headline", font: Styles.headline.font, size: 16, weight: Font.DemiBold, italic: false },
            { tag: "body", font: Styles.body.font, size: 16, weight: Font.Normal, italic: false },
            { tag: "title3bold", font: Styles.title3bold.font, size: 18, weight: Font.Bold, italic: false },
            { tag: "comboBoxLightItalic", font: Styles.comboBoxLightItalic.font, size: 16, weight: Font.Light, italic: true },
            { tag: "sipAndPuffLarge", font: Styles.sipAndPuffLarge.font, size: 32, weight: Font.Bold, italic: false },
        ]
    }
    function test_fonts(data) {
        compare(data.font.pixelSize, data.size)
        compare(data.font.weight, data.weight)
        compare(data.font.italic, data.italic)
    }

    function test_capitalizedSubhead() {
        compare(Styles.subheadCapitalized.font.capitalization, Font.AllUppercase)
        compare(Styles.subhead.font.capitalization, Font.MixedCase)
    }

    function test_accessLevelTexts_data() {
        return [
            { tag: "developer", level: 32768, text: "Developer" },
            { tag: "engineering", level: 64, text: "Engineering" },
            { tag: "oem", level: 32, text: "Manufacturer" },
            { tag: "dealer", level: 16, text: "Dealer" },
            { tag: "factory", level: 8, text: "Factory" },
            { tag: "any", level: 0, text: "Unknown" },
            { tag: "undefined", level: 65536, text: "Unknown" },
            { tag: "between", level: 17, text: "Unknown" },
        ]
    }
    function test_accessLevelTexts(data) {
        compare(EnumerationToString.accessLevelToString(data.level), data.text)
    }

    function test_engineErrorTextCarriesTheData() {
        var text = EnumerationToString.engineErrorToString(17, "/tmp/<b>x</b>.kci")
        compare(text, io.getEngineErrorAsString(17, "/tmp/<b>x</b>.kci"))
        verify(text.indexOf("/tmp/<b>x</b>.kci") >= 0, text)
        verify(text.indexOf("gui.") < 0, text)
    }
}
