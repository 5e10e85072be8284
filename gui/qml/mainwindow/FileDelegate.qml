import QtQuick 2.15
import QtQuick.Controls 2.15

// One recent file: its displayed path, when it was last opened and the
// favourite star. The file name is outside text and shows as plain text.
Rectangle {
    id: delegate
    objectName: "fileDelegate_" + index

    // The model's roles of this row.
    property string storedName: filename
    property bool isFavourite: favourite
    property bool isCurrent: ListView.isCurrentItem
    property bool menuAllowed: true

    signal openFile(string filename)
    signal removeFile(string filename)

    width: ListView.view ? ListView.view.width : 400
    height: 50
    color: mouse.containsMouse || isCurrent ? "#EBEBEB" : "transparent"

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            delegate.ListView.view.currentIndex = index
            delegate.forceActiveFocus()
            if (mouse.button === Qt.RightButton && delegate.menuAllowed)
                contextMenu.popup()
        }
        onDoubleClicked: delegate.openFile(delegate.storedName)
    }

    Keys.onReturnPressed: delegate.openFile(delegate.storedName)
    Keys.onDeletePressed: delegate.removeFile(delegate.storedName)

    Column {
        anchors.left: parent.left
        anchors.right: star.left
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            objectName: "fileName"
            width: parent.width
            text: displayfilename
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.pixelSize: 14
            color: "#1f2933"
        }
        Text {
            objectName: "fileLastOpened"
            width: parent.width
            text: qsTrId("gui.info.file_last_opened").arg(Qt.formatDateTime(lastopened, Qt.locale().dateTimeFormat(Locale.ShortFormat)))
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: "#616e7c"
        }
    }

    // Clicking the star writes the negated mark through the proxies, which save it.
    Item {
        id: star
        objectName: "favouriteStar"
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        Image {
            id: starImage
            anchors.fill: parent
            source: delegate.isFavourite ? "qrc:/gui/res/icons/i-favorite-mark-selected.png"
                                         : "qrc:/gui/res/icons/i-favorite-mark-unselected.png"
        }
        Text {
            anchors.centerIn: parent
            visible: starImage.status !== Image.Ready
            text: delegate.isFavourite ? "\u2605" : "\u2606"
            font.pixelSize: 20
            color: delegate.isFavourite ? "#e0a100" : "#9aa5b1"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: favourite = !delegate.isFavourite
        }
    }

    Menu {
        id: contextMenu
        MenuItem {
            objectName: "menuOpen"
            text: qsTrId("gui.button.open_file")
            onTriggered: delegate.openFile(delegate.storedName)
        }
        MenuItem {
            objectName: "menuRemove"
            text: qsTrId("gui.recentfiles.remove")
            onTriggered: delegate.removeFile(delegate.storedName)
        }
    }
}
