import QtQuick 2.15
import "qrc:/gui/dialogs"

// A page's dialog that started a task and hears its end.
KivoDialog {
    property var results: []
    function success(rc) { results = results.concat([rc]) }
}
