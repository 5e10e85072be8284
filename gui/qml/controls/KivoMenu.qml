import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A menu as wide as its widest entry: the entry's whole width (its text,
// check mark, arrow and paddings) and the menu's own paddings, so that no
// entry is elided. Before the menu shows no entry is visible yet, so every
// entry counts; once open, the hidden ones drop out.
Menu {
    id: menu
    font: Styles.body.font

    function fitWidth(shownOnly) {
        var widest = 0
        for (var i = 0; i < count; ++i) {
            var entry = itemAt(i)
            if (entry && (!shownOnly || entry.visible))
                widest = Math.max(widest, entry.implicitWidth)
        }
        if (widest > 0)
            width = Math.ceil(widest) + leftPadding + rightPadding
    }
    Component.onCompleted: fitWidth(false)
    onAboutToShow: fitWidth(false)
    onOpened: fitWidth(true)
}
