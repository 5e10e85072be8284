import QtQuick 2.15
import QtQuick.Controls 2.15
import KivoQmlTypes 1.0
import "."
import "../controls"
import "../devices"
import "../docwindow"

// One tab per open document: the chair connection first, the page for
// opening files ("+") last, the configuration files between them. While no
// document is open, the first page shows the connection and file panes side
// by side and the tab bar is hidden. The content publishes the current
// document for the menus.
Rectangle {
    id: content
    color: "#CCC"

    property bool lightboxShown: false
    property alias listModel: titles
    property alias tabView: swipe
    property int currentDocumentHandle: 0
    property bool liveDiagnosticsOpen: false
    signal liveDiagnosticsRequested()
    property var currentTabItem: null

    readonly property int spacing: 50
    readonly property bool splitShown: !connectionPage.hasDocument && swipe.count <= 2
    readonly property bool tabBarShown: !(titles.count === 2 && splitShown)
    readonly property int tabWidth: geometry.tabWidth(tabBar.width, swipe.count)
    readonly property int shownTabs: geometry.shownTabs(tabBar.width, swipe.count)
    readonly property bool dropDownShown: shownTabs < titles.count - 1

    signal openFileRequested()

    TabStripGeometry { id: geometry }

    // ---- the tab list

    function canModify(index) {
        return index > 0 && index < titles.count - 1
    }

    function updateName(index, title) {
        if (!canModify(index)) {
            console.warn("updateName: tab " + index + " cannot be modified")
            return
        }
        titles.setProperty(index, "title", title)
    }

    function moveTab(from, to) {
        if (!canModify(from) || !canModify(to)) {
            console.warn("moveTab: tab " + from + " or " + to + " cannot be modified")
            return
        }
        if (from === to)
            return
        titles.move(from, to, 1)
        swipe.moveItem(from, to)
        Qt.callLater(swipe.showCurrent)
    }

    // A tab beyond those shown comes to the last shown place first.
    function setCurrentIndex(index) {
        var last = titles.count - 1
        if (index >= shownTabs && index !== last && canModify(shownTabs - 1)) {
            moveTab(index, shownTabs - 1)
            swipe.currentIndex = shownTabs - 1
        } else {
            swipe.currentIndex = index
        }
    }

    function createNewTab(handle) {
        return swipe.createNewTab(handle)
    }

    // The text a tab shows: the connection tab's own title is an id.
    function shownTitle(title) {
        return title === "gui.tab.open_connection" ? qsTrId("gui.tab.open_connection") : title
    }

    ListModel {
        id: titles
        ListElement { title: "gui.tab.open_connection" }
        ListElement { title: "+" }
    }

    Connections {
        target: io
        function onDocumentOpened(handle) {
            if (io.isConnectionDocument(handle)) {
                swipe.setupNewConnection(handle)
                swipe.currentIndex = 0
                swipe.updateCurrentDocumentHandle()
                return
            }
            var index = swipe.indexOfTabWithHandle(handle)
            if (index < 0)
                index = swipe.createNewTab(handle)
            content.setCurrentIndex(index)
        }
        function onDocumentClosed(handle) {
            var index = swipe.indexOfTabWithHandle(handle)
            if (index === 0)
                swipe.closeConnection()
            else if (index > 0)
                swipe.closeTab(index)
        }
    }

    // ---- the tab bar

    Item {
        id: tabBar
        objectName: "tabBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: content.tabBarShown ? 30 : 0
        visible: content.tabBarShown
        clip: true

        Row {
            id: tabRow
            Repeater {
                id: tabRepeater
                model: titles
                delegate: TabLook {
                    objectName: "tab" + index
                    visible: index < content.shownTabs && index !== titles.count - 1
                    width: visible ? content.tabWidth + (index === 0 ? content.spacing : 0) : 0
                    tabIndex: index
                    text: content.shownTitle(model.title)
                    current: swipe.currentIndex === index
                    dirty: swipe.isTabDirty(index)
                    inBar: true
                    nextIsCurrent: swipe.currentIndex === index + 1
                    onChosen: content.setCurrentIndex(index)
                }
            }
            // The "+" tab: the file-open page.
            Rectangle {
                id: plusTab
                objectName: "plusTab"
                width: 50
                height: 30
                color: swipe.currentIndex === titles.count - 1 ? "#F2F2F2"
                                                                : plusArea.containsMouse ? Qt.lighter("#CCC", 1.1)
                                                                                         : "transparent"
                Rectangle { anchors.centerIn: parent; width: 16; height: 2; color: "#002B45" }
                Rectangle { anchors.centerIn: parent; width: 2; height: 16; color: "#002B45" }
                MouseArea {
                    id: plusArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: content.setCurrentIndex(titles.count - 1)
                }
            }
        }

        // The hidden tabs' drop-down.
        Item {
            id: dropDownArrow
            objectName: "tabDropDown"
            anchors.right: parent.right
            width: 50
            height: 30
            visible: content.dropDownShown
            property bool justClosed: false
            Text {
                anchors.centerIn: parent
                text: "\u25BE"
                color: "#002B45"
                font: Styles.headline.font
            }
            MouseArea {
                anchors.fill: parent
                onPressed: if (!dropDownArrow.justClosed) dropDown.open()
            }
            Timer {
                id: reopenGuard
                interval: 0
                onTriggered: dropDownArrow.justClosed = false
            }
        }

        FileOpenDropArea {
            anchors.fill: tabRow
            enabled: !content.lightboxShown
        }
    }

    Popup {
        id: dropDown
        objectName: "tabDropDownList"
        x: content.width - width
        y: 30
        width: 180
        height: Math.min((titles.count - 1) * 30, content.height - 30)
        padding: 0
        onOpened: dropDownArrow.justClosed = false
        onClosed: {
            dropDownArrow.justClosed = true
            reopenGuard.restart()
        }
        background: Rectangle { color: "white"; border.color: "#CCC" }
        contentItem: ListView {
            clip: true
            model: titles
            delegate: TabLook {
                width: 180
                // Every tab but "+".
                visible: index !== titles.count - 1
                height: visible ? 30 : 0
                tabIndex: index
                text: content.shownTitle(model.title)
                current: swipe.currentIndex === index
                dirty: swipe.isTabDirty(index)
                onChosen: {
                    content.setCurrentIndex(index)
                    dropDown.close()
                }
            }
        }
    }

    // ---- the pages

    SwipeView {
        id: swipe
        objectName: "tabView"
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        interactive: false

        function isTabDirty(index) {
            var page = documentItemAt(index)
            return !!(page && page.systemProxy && page.systemProxy.dirty)
        }

        // The document item of a page; null for the "+" page and for the
        // connection page without a document.
        function documentItemAt(index) {
            if (index < 0 || index >= count - 1)
                return null
            if (index === 0)
                return connectionPage.hasDocument ? connectionPage.item : null
            return itemAt(index)
        }

        function indexOfTabWithHandle(handle) {
            for (var i = 0; i < count - 1; ++i) {
                var page = documentItemAt(i)
                if (page && page.documentHandle === handle)
                    return i
            }
            return -1
        }

        function createNewTab(handle) {
            // Made without a parent: one in the view would be appended after "+".
            var page = documentComponent.createObject(null)
            if (!page) {
                console.error("cannot load DocumentWindow.qml: " + documentComponent.errorString())
                return -1
            }
            var index = count - 1
            insertItem(index, page)
            page.setup(handle)
            titles.insert(index, {title: page.title})
            page.titleChanged.connect(function () {
                var at = swipe.indexOfPage(page)
                if (at > 0)
                    titles.setProperty(at, "title", page.title)
            })
            return index
        }

        function indexOfPage(page) {
            for (var i = 0; i < count; ++i)
                if (itemAt(i) === page)
                    return i
            return -1
        }

        function setupNewConnection(handle) {
            connectionPage.hasDocument = true
            if (connectionPage.item && connectionPage.item.setup)
                connectionPage.item.setup(handle)
            titles.setProperty(0, "title", connectionPage.item ? connectionPage.item.title : "")
        }

        function closeConnection() {
            connectionPage.hasDocument = false
            titles.setProperty(0, "title", "gui.tab.open_connection")
            updateCurrentDocumentHandle()
        }

        function closeTab(index) {
            if (!content.canModify(index))
                return
            if (currentIndex === index)
                currentIndex = index - 1
            var page = itemAt(index)
            removeItem(page)
            titles.remove(index, 1)
            updateCurrentDocumentHandle()
        }

        function updateCurrentDocumentHandle() {
            var page = documentItemAt(currentIndex)
            content.currentTabItem = page
            content.currentDocumentHandle = page ? page.documentHandle : 0
        }

        // Tabs jump to their page; a moved page must not leave the view between pages.
        Component.onCompleted: contentItem.highlightMoveDuration = 0
        function showCurrent() {
            contentItem.positionViewAtIndex(currentIndex, ListView.Beginning)
        }

        onCurrentIndexChanged: {
            updateCurrentDocumentHandle()
            Qt.callLater(showCurrent)
            Qt.callLater(function () { swipe.interactive = content.splitShown })
        }

        Loader {
            id: connectionPage
            objectName: "connectionPage"
            property bool hasDocument: false
            sourceComponent: hasDocument ? documentComponent : content.splitShown ? splitComponent : paneComponent
            onLoaded: swipe.updateCurrentDocumentHandle()
        }

        FileOpenPane {
            objectName: "fileOpenPage"
            lightboxShown: content.lightboxShown
            onOpenFileRequested: content.openFileRequested()
        }
    }

    Connections {
        target: connectionPage.hasDocument ? connectionPage.item : null
        ignoreUnknownSignals: true
        function onTitleChanged() { titles.setProperty(0, "title", connectionPage.item.title) }
    }

    Component {
        id: documentComponent
        DocumentWindow {
            liveDiagnosticsOpen: content.liveDiagnosticsOpen
            onLiveDiagnosticsRequested: content.liveDiagnosticsRequested()
        }
    }

    Component {
        id: paneComponent
        ConnectionOpenPane {}
    }

    Component {
        id: splitComponent
        Item {
            objectName: "splitPage"
            Rectangle {
                id: connectionFakeTab
                // As wide as the whole title, in any language.
                width: Math.max(180, connectionFakeTitle.implicitWidth + 2)
                height: 30
                color: "#F2F2F2"
                ConnectionTabItem {
                    id: connectionFakeTitle
                    anchors.fill: parent
                    anchors.leftMargin: 2
                    title: qsTrId("gui.tab.open_connection")
                    selected: true
                }
            }
            ConnectionOpenPane {
                id: connectionPane
                anchors.top: connectionFakeTab.bottom
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: parent.width / 2 - 8
            }
            Rectangle {
                id: fileFakeTab
                anchors.left: connectionPane.right
                anchors.leftMargin: 16
                width: Math.max(180, fileFakeTitle.implicitWidth + 10)
                height: 30
                color: "#F2F2F2"
                FileTabItem {
                    id: fileFakeTitle
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    title: qsTrId("gui.tab.open_file")
                    selected: true
                    index: 0
                }
            }
            FileOpenPane {
                id: filePane
                anchors.top: fileFakeTab.bottom
                anchors.left: fileFakeTab.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                lightboxShown: content.lightboxShown
                onOpenFileRequested: content.openFileRequested()
            }
            FileOpenDropArea {
                anchors.fill: parent
                enabled: !content.lightboxShown
            }
        }
    }
}
