import QtQuick 2.15
import QtQuick.Controls 2.15
import hvr.CommonDefs 1.0
import "."
import "../controls"

// The main area's page of one tree node: a header with its name and icon,
// then its section headers and parameter rows. When nothing is left to
// show, a note says why (and offers to clear the search).
Rectangle {
    id: screen
    objectName: "parameterTreeScreen"
    color: "#F2F2F2"

    property int baseUID: 0
    property bool filterIsActive: false
    readonly property int uid: baseUID
    property var baseModel: null
    property int count: 0
    readonly property bool isFilterActive: filterIsActive

    property var nameWrapper: null
    property var iconWrapper: null
    property var headerIconWrapper: null
    property var parentNameWrapper: null
    readonly property string selectionName: nameWrapper && nameWrapper.value !== undefined ? String(nameWrapper.value) : ""
    readonly property string selectionIconSource: iconWrapper && iconWrapper.value ? String(iconWrapper.value) : ""
    readonly property bool selectionHasHeaderIcon: !!(headerIconWrapper && headerIconWrapper.value)
    readonly property string selectionExtraTitle: parentNameWrapper && parentNameWrapper.value
                                                  ? String(parentNameWrapper.value) : " "

    signal searchStringChanged()
    onSearchStringChanged: recount()

    function refreshHeader() {
        nameWrapper = parameterController.wrapper(uid, "name")
        // The flag after the source, so that the icon never shows with a stale source.
        iconWrapper = parameterController.wrapper(uid, "iconsource")
        headerIconWrapper = parameterController.wrapper(uid, "hasheadericon")
        var isFunction = parameterController.data(uid, "treedisplaytype", -1) === CommonDefs.TreeNodeDisplayType_Function
        var parentUid = isFunction ? parameterController.parent(baseModel, uid) : 0
        parentNameWrapper = parentUid !== 0 ? parameterController.wrapper(parentUid, "name") : null
    }
    function recount() {
        count = baseModel ? baseModel.rowCount() : 0
    }
    onUidChanged: {
        if (uid === 0)
            return
        baseModel = parameterController.getParameterModel(uid)
        refreshHeader()
        if (baseModel)
            baseModel.setFilterActive(isFilterActive)
        recount()
    }
    onIsFilterActiveChanged: {
        if (baseModel)
            baseModel.setFilterActive(isFilterActive)
        recount()
    }
    Connections {
        target: screen.baseModel
        ignoreUnknownSignals: true
        function onRowsInserted() { screen.recount() }
        function onRowsRemoved() { screen.recount() }
        function onModelReset() { screen.recount() }
        function onLayoutChanged() { screen.recount() }
    }

    Item {
        id: pageHeader
        objectName: "screenHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        height: 80
        Image {
            id: headerIcon
            objectName: "screenHeaderIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: screen.selectionHasHeaderIcon && screen.selectionIconSource !== ""
            source: visible ? "../res/icons/" + screen.selectionIconSource + "-header.png" : ""
        }
        Column {
            anchors.left: headerIcon.visible ? headerIcon.right : parent.left
            anchors.leftMargin: headerIcon.visible ? 15 : 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "screenExtraTitle"
                width: parent.width
                text: screen.selectionExtraTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Styles.caption1.font
                color: Colours.mainToolbar.text
            }
            Text {
                objectName: "screenTitle"
                width: parent.width
                text: screen.selectionName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Styles.title2.font
                color: Colours.mainToolbar.text
            }
        }
    }

    Rectangle {
        id: panel
        anchors.top: pageHeader.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        color: "white"

        ListView {
            id: list
            objectName: "parameterList"
            anchors.fill: parent
            clip: true
            visible: screen.count > 0
            model: screen.baseModel
            maximumFlickVelocity: 1500
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Loader {
                width: ListView.view.width
                readonly property var rowModel: model
                source: treedisplaytype === -1 ? ""
                        : treedisplaytype === CommonDefs.TreeNodeDisplayType_Parameter
                          ? "ParameterTreeParameterDelegate.qml" : "ParameterTreeGroupDelegate.qml"
                Behavior on height { NumberAnimation { duration: 150 } }
            }
        }

        Column {
            objectName: "emptyNote"
            anchors.centerIn: parent
            visible: screen.count === 0
            spacing: 15
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "../res/icons/icon-emptydetail.png"
            }
            Text {
                objectName: "emptyNoteText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: screen.baseModel ? qsTrId("gui.screens.parameters.no_matching_parameters")
                                       : qsTrId("gui.screens.profile_parameters.not_supported")
                font: Styles.body.font
                color: "#CACBCC"
            }
            KivoButton {
                objectName: "clearSearchButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: screen.baseModel !== null && screen.isFilterActive
                height: 45
                text: qsTrId("gui.button.clear_parameter_search")
                onClicked: searchBox.text = ""
            }
        }
    }
}
