import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A menu as wide as its widest entry plus 50.
Menu {
    id: menu
    font: Styles.body.font

    function fitWidth() {
        var widest = 0
        for (var i = 0; i < count; ++i) {
            var entry = itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, entry.implicitContentWidth !== undefined ? entry.implicitContentWidth
                                                                                 : entry.implicitWidth)
        }
        if (widest > 0)
            width = widest + 50
    }
    Component.onCompleted: fitWidth()
    onAboutToShow: fitWidth()
}
