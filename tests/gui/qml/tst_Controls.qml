import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "qrc:/gui/controls"

// The shared controls as pages drive them: the soft-disabled button, the
// choice box over an item model, the slider, the access-level menu item,
// the connection icon and the text helpers.
Item {
    id: scene
    width: 700
    height: 500

    KivoButton {
        id: button
        x: 20; y: 20
        text: "Read"
        iconSource: "../res/icons/i-chair-read.png"
        description: "Reads the chair"
        property int clicks: 0
        property int customClicks: 0
        onClicked: clicks += 1
        onCustomClicked: customClicks += 1
    }

    KivoComboBox {
        id: combo
        x: 20; y: 90
        width: 200
        height: 30
        property var selected: []
        onItemSelected: selected = selected.concat([value])
    }

    KivoCheckboxSlider { id: slider; x: 300; y: 20 }

    AnimatedSpriteWithTransition { id: connectionIcon; x: 400; y: 20; initialName: "notconnected" }

    ElidableText { id: elided; x: 20; y: 300; width: 60; text: "A rather long text that cannot fit" }

    TextAutoHeight {
        id: autoHeight
        x: 300; y: 300
        width: 120
        stringlist: ["short", "a much longer text that wraps over several lines of the item"]
        text: "short"
    }

    TextFilterBox { id: filter; x: 20; y: 400; width: 250; text: "abc" }

    Line { id: vertical; orientation: Qt.Vertical; thickness: 3; height: 40 }

    MinMaxButton { id: minMax; x: 300; y: 400; labelText: "Max"; valueText: "100 %" }

    KivoMenu {
        id: menu
        ViewAsMenuItem { id: viewAsOem; accessLevel: 32 }
        ViewAsMenuItem { id: viewAsDealer; accessLevel: 16 }
    }

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        var children = item.children !== undefined ? item.children : []
        for (var i = 0; i < children.length; ++i) {
            var found = findByName(children[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item)
            return findByName(item.contentItem, name)
        return null
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function cleanup() {
            combo.popupItem.close()
            wait(10)
        }

        function test_softDisabledButtonSaysWhyAndEmitsOnlyClicked() {
            button.disabled = true
            button.whyDisabled = "No chair connected"
            compare(button.toolTipText, "No chair connected")
            compare(findByName(button, "buttonIcon").source.toString(),
                    "qrc:/gui/res/icons/i-chair-read-disabled.png")
            compare(findByName(button, "buttonIcon").status, Image.Ready, "the variant exists")
            mouseMove(button, 10, 10)
            tryCompare(button, "toolTipShown", true)
            mouseClick(button)
            compare(button.clicks, 1)
            compare(button.customClicks, 0)

            button.disabled = false
            compare(button.whyDisabled, "")
            compare(button.toolTipText, "Reads the chair")
            compare(findByName(button, "buttonIcon").source.toString(), "qrc:/gui/res/icons/i-chair-read.png")
            mouseClick(button)
            compare(button.clicks, 2)
            compare(button.customClicks, 1)

            button.fakeDisabledIcon = true
            button.disabled = true
            compare(findByName(button, "buttonIcon").source.toString(), "qrc:/gui/res/icons/i-chair-read.png")
            compare(findByName(button, "buttonIcon").opacity, 0.3)
            button.fakeDisabledIcon = false
            button.disabled = false
        }

        function test_aButtonLabelIsPlainText() {
            var label = findByName(button, "buttonText")
            button.text = "Read<br>all"
            compare(label.lineCount, 1, "markup in a label is not interpreted")
            button.text = "Read"
        }

        function test_disabledVariantNames_data() {
            return [
                { tag: "plain", source: "../res/icons/i-chair-read.png", variant: "../res/icons/i-chair-read-disabled.png" },
                { tag: "dotted folder", source: "../res.v2/i-a.png", variant: "../res.v2/i-a-disabled.png" },
                { tag: "two dots", source: "i-a.b.png", variant: "i-a-disabled.b.png" },
            ]
        }
        function test_disabledVariantNames(data) {
            compare(button.disabledVariant(data.source), data.variant)
        }

        function test_comboShowsUnsetForNoCurrentRow() {
            combo.model = probe.itemModel([{ text: "Slow", value: 10 }, { text: "Fast", value: 20 }])
            combo.valueRole = Qt.UserRole
            combo.currentIndex = -1
            wait(0)
            compare(combo.currentValue, -1)
            compare(findByName(combo, "comboText").text, "Not set")
            combo.currentIndex = 1
            compare(combo.currentValue, 20)
            compare(findByName(combo, "comboText").text, "Fast")
        }

        function test_comboWithoutVisibleRowsSaysSo() {
            combo.model = probe.itemModel([{ text: "Hidden", visible: false }])
            wait(0)
            mousePress(combo, 20, 10)
            mouseRelease(combo, 20, 10)
            tryCompare(combo, "popupOpen", true)
            var none = findByName(combo.popupItem.contentItem, "comboNoValues")
            verify(none && none.visible)
            compare(none.text, "No values available")
            keyClick(Qt.Key_Escape)
            tryCompare(combo, "popupOpen", false)
        }

        function test_comboChoiceAndTheClosingClick() {
            combo.model = probe.itemModel([{ text: "Slow", value: 10, section: "Drive" },
                                           { text: "Hidden", value: 15, visible: false },
                                           { text: "Fast", value: 20, section: "Drive" }])
            combo.valueRole = Qt.UserRole
            combo.setIndexOnSelection = true
            combo.currentIndex = 0
            combo.selected = []
            wait(0)
            mouseClick(combo, 20, 10)
            tryCompare(combo, "popupOpen", true)
            var list = findByName(combo.popupItem.contentItem, "comboList")
            compare(list.count, 2, "the hidden row is not listed")
            var row2 = null
            tryVerify(function () {
                for (var i = 0; i < list.contentItem.children.length; ++i)
                    if (list.contentItem.children[i].objectName === "comboRow2")
                        row2 = list.contentItem.children[i]
                return row2 !== null
            })
            compare(combo.popupItem.height, 3 * 30 + 2, "one heading, two rows")
            button.disabled = true
            grabImage(scene).save(screenshotDir + "/controls.png")
            button.disabled = false
            mouseClick(row2)
            compare(combo.selected, [20])
            compare(combo.currentIndex, 2)
            tryCompare(combo, "popupOpen", false)
            wait(20)

            mouseClick(combo, 20, 10)
            tryCompare(combo, "popupOpen", true)
            mouseClick(combo, 20, 10)
            wait(50)
            compare(combo.popupOpen, false, "the click that closes the pop-up does not reopen it")
        }

        function test_sliderTogglesAndMovesItsKnob() {
            var knob = findByName(slider, "knob")
            compare(slider.checked, false)
            compare(knob.x, 2)
            mouseClick(slider)
            compare(slider.checked, true)
            tryCompare(knob, "x", slider.width - 16 - 2)
            verify(Qt.colorEqual(slider.color, "#87DD5B"))
        }

        function test_viewAsItemsFollowTheHighestLevel() {
            globalState.highestAccessLevel = 16
            globalState.accessLevel = 16
            globalState.accessLevelChanged()
            compare(viewAsOem.visible, false)
            compare(viewAsOem.height, 0)
            compare(viewAsDealer.allowed, true)
            compare(viewAsDealer.text, "View as Dealer")
            compare(viewAsDealer.checked, true)
            probe.takeTaskNames()
            viewAsDealer.triggered()
            compare(probe.takeTaskNames(), ["setTemporaryAccessLevel"])
            viewAsOem.triggered()
            compare(probe.takeTaskNames(), [], "a hidden level is not taken")
            globalState.highestAccessLevel = 32
            globalState.accessLevelChanged()
            compare(viewAsOem.allowed, true)
        }

        function test_connectionIconPlaysOneTransitionPerChange() {
            tryCompare(connectionIcon, "shownName", "notconnected")
            connectionIcon.change("liveedit")
            connectionIcon.change("liveedit")
            compare(connectionIcon.transitionsStarted, 1)
            tryCompare(connectionIcon, "shownName", "liveedit", 2000)
            connectionIcon.change("liveedit")
            connectionIcon.change("")
            compare(connectionIcon.transitionsStarted, 1)
        }

        function test_elidedTextOffersItsToolTip() {
            verify(elided.truncated)
            compare(elided.toolTipAvailable, true)
            mouseMove(elided, 5, 5)
            tryCompare(elided, "toolTipShown", true)
        }

        function test_autoHeightKeepsTheTallest() {
            var tall = autoHeight.height
            autoHeight.text = "a much longer text that wraps over several lines of the item"
            compare(autoHeight.height, tall)
            verify(tall > autoHeight.font.pixelSize * 2)
        }

        function test_filterBoxClears() {
            compare(filter.text, "abc")
            mouseClick(findByName(filter, "filterClear"))
            compare(filter.text, "")
        }

        function test_lineAndMinMax() {
            compare(vertical.width, 3)
            compare(vertical.height, 40)
            var clicks = 0
            minMax.clicked.connect(function () { clicks += 1 })
            mouseClick(minMax, minMax.width - 5, 5)
            compare(clicks, 1)
        }
    }
}
