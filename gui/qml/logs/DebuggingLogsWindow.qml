import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import Qt.labs.settings 1.1
import KivoQmlTypes 1.0

// The program's own log, live, for engineering users: one window each time
// it is opened, destroyed when closed. Its texts are not translated. Lines
// are styled text whose parts from the log are escaped; the detail area is
// plain text.
Window {
    id: window
    objectName: "debuggingLogsWindow"
    width: 1024
    height: 768
    title: "Logs"
    color: "white"

    property alias logsData: logsData
    readonly property alias list: list

    LogsWindowData {
        id: logsData
        filterCategory: categoryField.text
        filterMessage: messageField.text
        onLoadedChanged: list.positionViewAtEnd()
    }

    Settings {
        property alias debug_filterCatText: categoryField.text
        property alias debug_filterMsgText: messageField.text
    }

    // A closed window goes with its model and lines.
    onClosing: destroy()

    // An installed monospace family; rows are as high as its lines, so
    // no row covers the underscores of the one above.
    readonly property font logFont: Qt.font({family: "DejaVu Sans Mono", pixelSize: 12})
    readonly property int rowHeight: Math.ceil(rowMetrics.lineSpacing)
    FontMetrics {
        id: rowMetrics
        font: window.logFont
    }

    function showCurrent() {
        list.positionViewAtIndex(list.currentIndex, ListView.Contain)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            objectName: "logList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: logsData.model
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            maximumFlickVelocity: 1500
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            reuseItems: true
            // New rows send the view to the end while following: once per
            // frame, however many rows came.
            onCountChanged: if (followButton.checked) followTimer.start()
            Timer {
                id: followTimer
                interval: 16
                onTriggered: if (followButton.checked) list.positionViewAtEnd()
            }

            delegate: Rectangle {
                width: list.width
                height: window.rowHeight
                color: ListView.isCurrentItem ? "#eee" : "white"
                Text {
                    objectName: "logRowText"
                    x: 4
                    width: parent.width - 8
                    text: model.display
                    textFormat: Text.StyledText
                    elide: Text.ElideRight
                    font.family: window.logFont.family
                    font.pixelSize: window.logFont.pixelSize
                    font.bold: model.isError
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        list.currentIndex = index
                        list.forceActiveFocus()
                    }
                }
            }

            onCurrentIndexChanged: if (currentIndex >= 0) window.showCurrent()

            readonly property int rowsShown: Math.max(1, Math.floor(height / window.rowHeight))
            Keys.onPressed: {
                var step = (event.modifiers & Qt.ShiftModifier) ? 20 : 1
                switch (event.key) {
                case Qt.Key_Down:
                    currentIndex = Math.min(count - 1, currentIndex + step)
                    followButton.checked = false
                    break
                case Qt.Key_Up:
                    currentIndex = Math.max(0, currentIndex - step)
                    followButton.checked = false
                    break
                case Qt.Key_PageDown:
                    contentY = Math.min(contentHeight - height, contentY + rowsShown * window.rowHeight)
                    followButton.checked = false
                    break
                case Qt.Key_PageUp:
                    contentY = Math.max(0, contentY - rowsShown * window.rowHeight)
                    followButton.checked = false
                    break
                case Qt.Key_Home:
                    positionViewAtBeginning()
                    followButton.checked = false
                    break
                case Qt.Key_End:
                    positionViewAtEnd()
                    followButton.checked = true
                    break
                case Qt.Key_C:
                    if (!(event.modifiers & Qt.ControlModifier) || currentIndex < 0)
                        return
                    logsData.copyToClipboard(currentIndex)
                    break
                default:
                    return
                }
                event.accepted = true
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: "#ccc" }

        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(100, detail.implicitHeight + 8)
            contentHeight: detail.implicitHeight + 8
            clip: true
            TextEdit {
                id: detail
                objectName: "logDetail"
                x: 4
                y: 4
                width: parent.width - 8
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font: window.logFont
                text: {
                    var item = list.currentIndex >= 0 ? list.currentItem : null
                    if (!item)
                        return ""
                    var index = logsData.model.index(list.currentIndex, 0)
                    return logsData.model.data(index, 262) + ": " + logsData.model.data(index, 260) + "\n"
                           + logsData.model.data(index, 258)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 6
            spacing: 6
            TextField {
                id: categoryField
                objectName: "filterCategory"
                placeholderText: "filter category"
                selectByMouse: true
                Layout.preferredWidth: 250
                onTextEdited: messageField.clear()
            }
            TextField {
                id: messageField
                objectName: "filterMessage"
                placeholderText: "filter message"
                selectByMouse: true
                Layout.fillWidth: true
                onTextEdited: categoryField.clear()
            }
            Button {
                id: followButton
                objectName: "followButton"
                text: "Follow"
                checkable: true
                checked: true
                onCheckedChanged: if (checked) list.positionViewAtEnd()
            }
            Button {
                objectName: "clearButton"
                text: "Clear"
                onClicked: logsData.clear()
            }
            Button {
                objectName: "pauseButton"
                text: "Pause"
                checkable: true
                onCheckedChanged: logsData.pause(checked)
            }
            Button {
                objectName: "freezeButton"
                text: "Freeze"
                checkable: true
                onCheckedChanged: logsData.freeze(checked)
            }
        }
    }
}
