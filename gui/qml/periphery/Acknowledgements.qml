import QtQuick 2.15
import QtQuick.Controls 2.15
import "."
import "../controls"
import "../dialogs"

// The libraries the program links, each with its licence text. The build
// writes the list (acknowledgements.json) from the program's link targets.
KivoDialog {
    id: dialog
    objectName: "acknowledgementsDialog"

    property url source: Qt.resolvedUrl("../acknowledgements.json")
    readonly property alias entryCount: entries.count

    title: qsTrId("gui.about.acknowledgements")
    buttons: [qsTrId("gui.button.close")]
    defaultButton: 0
    innerWidth: 600
    innerHeight: 400

    ListModel { id: entries }

    function load() {
        var request = new XMLHttpRequest()
        request.onreadystatechange = function () {
            if (request.readyState !== XMLHttpRequest.DONE)
                return
            var list = []
            try {
                list = JSON.parse(request.responseText)
            } catch (e) {
                console.warn("Acknowledgements: the list cannot be read")
            }
            entries.clear()
            for (var i = 0; i < list.length; ++i)
                entries.append({ title: String(list[i].title), libraries: String(list[i].libraries),
                                 license: String(list[i].license) })
        }
        request.open("GET", source)
        request.send()
    }
    Component.onCompleted: load()

    ScrollView {
        id: scroll
        objectName: "acknowledgementsScroll"
        width: parent.width
        height: dialog.innerHeight
        clip: true
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Column {
            x: 15
            width: scroll.availableWidth - 30
            topPadding: 20
            bottomPadding: 20
            spacing: 20
            Repeater {
                model: entries
                Column {
                    objectName: "acknowledgement" + index
                    width: parent.width
                    Text {
                        width: parent.width
                        text: model.title
                        textFormat: Text.PlainText
                        font: Styles.title3bold.font
                        color: Colours.params.text
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: qsTrId("gui.about.libraries").arg(model.libraries)
                        textFormat: Text.PlainText
                        font: Styles.caption2.font
                        color: Colours.dialog.greyText
                        wrapMode: Text.Wrap
                    }
                    TextEdit {
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        text: model.license
                        font: Styles.caption2.font
                        color: Colours.params.text
                    }
                }
            }
        }
    }
}
