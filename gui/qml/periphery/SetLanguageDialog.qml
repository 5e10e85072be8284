import QtQuick 2.15
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../dialogs"

// The choice of the user interface's language. OK with another entry hands
// it to the bridge, which stores it and asks about a restart over this
// dialog; once that question is gone the dialog closes. OK with the entry
// unchanged, or Cancel, close it at once.
KivoDialog {
    id: dialog
    objectName: "setLanguageDialog"

    property bool languageChosen: false

    title: qsTrId("gui.dialog.set_language.title")
    buttons: [qsTrId("gui.button.ok"), qsTrId("gui.button.cancel")]
    defaultButton: 0
    innerWidth: Math.max(250, titleMetrics.width + 30)

    TextMetrics {
        id: titleMetrics
        font: dialog.titleFontInUse
        text: dialog.title
    }

    onAccept: {
        if (index !== 0 || languageChosen || combo.currentIndex === languages.activeIndex)
            return
        languageChosen = true
        acceptEventAccepted = false
        io.setLanguage(languages.localeNameAt(combo.currentIndex))
    }

    // Back on top after the bridge's question: done.
    function onTop() {
        if (languageChosen)
            closeTimer.restart()
    }
    Timer {
        id: closeTimer
        interval: 0
        onTriggered: dialog.acceptWrapper(1)
    }

    SupportedLanguageModel { id: languages }

    Column {
        x: 20
        width: parent.width - 40
        topPadding: 20
        bottomPadding: 20
        spacing: 10

        Text {
            objectName: "setLanguageMessage"
            width: parent.width
            text: qsTrId("gui.dialog.set_language.message")
            textFormat: Text.PlainText
            font: Styles.body.font
            color: Colours.params.text
            wrapMode: Text.WordWrap
        }

        Item {
            width: parent.width
            height: 36
            Rectangle {
                width: parent.width + 5
                height: parent.height
                color: "transparent"
                border.width: 1
                border.color: Colours.params.lnNormal
            }
            KivoComboBox {
                id: combo
                objectName: "languageCombo"
                anchors.fill: parent
                model: languages.languages
                isAbstractItemModel: false
                currentIndex: languages.activeIndex
                setIndexOnSelection: true
                hoverEffects: false
                alignment: Qt.AlignLeft
            }
        }
    }
}
