import QtQuick 2.15
import "."
import "../controls"

// The configuration summary: counted rows (user functions per purpose,
// channels) with their count, then the features.
Column {
    id: summary
    objectName: "homeConfigSummary"
    property var model: homescreendata.configSummaryModel

    HomePageHeaderItem {
        width: parent.width
        text: qsTrId("gui.title.configuration_summary")
    }
    ListView {
        id: list
        objectName: "configSummaryList"
        width: parent.width
        height: contentHeight
        interactive: false
        model: summary.model
        delegate: Item {
            width: ListView.view.width
            height: 30
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 5
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text {
                    visible: model.count > 0
                    text: model.count
                    font: Styles.homepageNumber.font
                    color: Colours.mainToolbar.text
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: model.name
                    textFormat: Text.PlainText
                    font: model.count > 0 ? Styles.body.font : Styles.headline.font
                    color: Colours.mainToolbar.text
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    visible: model.names !== ""
                    text: model.names
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Styles.body.font
                    color: Colours.dialog.greyText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
