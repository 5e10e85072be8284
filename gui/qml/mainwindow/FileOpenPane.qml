import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../controls"

// The start page's recent files: an open button, the all/favourites
// switch, a filter box and the list of "filesModel", newest first. Files
// are reopened by double-click, Return or the context menu, removed with
// Delete, and configuration files dropped here are opened.
Rectangle {
    id: pane
    objectName: "fileOpenPane"
    color: "white"

    // The values of Enums.RecentFilesFilter.
    readonly property int filterAll: 0
    readonly property int filterFavourites: 1
    property int activeFilter: io.selectedFilesFilter
    // While a light box shows, the pane takes no drops and opens no menus.
    property bool lightboxShown: false

    // The main window's open-file action.
    signal openFileRequested()

    function openRecent(filename) {
        if (typeof lightbox !== "undefined" && lightbox)
            lightbox.showItem("mainwindow/OpenDialog.qml", {filename: filename})
        else
            io.openFile(filename)
    }

    Rectangle {
        id: toolbar
        objectName: "filesToolbar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 46
        color: "#F2F2F2"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#d9d9d9"
        }
        ToolButton {
            id: openButton
            objectName: "openFileButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: 38
            icon.source: "qrc:/gui/res/icons/i-file-open.png"
            text: qsTrId("gui.button.open_file")
            display: AbstractButton.TextBesideIcon
            onClicked: pane.openFileRequested()
        }
    }

    Column {
        id: filterColumn
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: 47
        Repeater {
            model: [
                {name: "allFilesButton", filter: pane.filterAll, icon: "i-recent-items", glyph: "\u2630"},
                {name: "favouritesFilterButton", filter: pane.filterFavourites, icon: "i-favorite-items",
                 glyph: "\u2605"}
            ]
            delegate: Rectangle {
                objectName: modelData.name
                property bool active: pane.activeFilter === modelData.filter
                width: 47
                height: 45
                color: active || hover.containsMouse ? "#CFE9E8" : "transparent"
                Image {
                    id: filterIcon
                    anchors.centerIn: parent
                    source: "qrc:/gui/res/icons/" + modelData.icon + (parent.active ? "-selected" : "") + ".png"
                }
                Text {
                    anchors.centerIn: parent
                    visible: filterIcon.status !== Image.Ready
                    text: modelData.glyph
                    font.pixelSize: 20
                    color: parent.active ? "#00736d" : "#7b8794"
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: io.selectedFilesFilter = modelData.filter
                }
            }
        }
    }
    Rectangle {
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        anchors.left: filterColumn.right
        width: 1
        color: "#d9d9d9"
    }

    ColumnLayout {
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        anchors.left: filterColumn.right
        anchors.right: parent.right
        anchors.margins: 10
        spacing: 8

        // The same search field as the device list's.
        TextFilterBox {
            id: filterBox
            objectName: "filesFilterBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            placeholderText: qsTrId("gui.input.placeholder.files_filter")
            onTextChanged: filesModel.filterString = text
            Component.onCompleted: filesModel.filterString = text
            tabTarget: fileList
        }

        ListView {
            id: fileList
            objectName: "recentFilesList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: filesModel
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            maximumFlickVelocity: 1500
            ScrollBar.vertical: ScrollBar {}
            KeyNavigation.tab: filterBox.field
            delegate: FileDelegate {
                menuAllowed: !pane.lightboxShown
                onOpenFile: pane.openRecent(filename)
                onRemoveFile: io.removeRecentFile(filename)
            }
        }
    }

    FileOpenDropArea {
        anchors.fill: parent
        enabled: !pane.lightboxShown
    }
}
