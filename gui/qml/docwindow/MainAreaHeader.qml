import QtQuick 2.15
import QtQuick.Shapes 1.15
import "."
import "../controls"

// The coloured band over a document page: a small upper-case line above the
// title on the left, the page's picture on the right, and a rounded corner
// hanging below the band's right end.
Rectangle {
    id: header

    // A single space keeps the small line's height when there is nothing to say.
    property string extraTitle: " "
    property string title: ""
    property string iconSource: ""

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    height: 80
    z: 100
    color: Colours.mainToolbar.line

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 35
        anchors.right: icon.left
        anchors.rightMargin: 10
        anchors.top: parent.top
        anchors.topMargin: 6
        Text {
            objectName: "headerExtraTitle"
            width: parent.width
            text: header.extraTitle.toUpperCase()
            textFormat: Text.PlainText
            font: Styles.footnote.font
            color: "white"
            elide: Text.ElideMiddle
        }
        Text {
            objectName: "headerTitle"
            width: parent.width
            text: header.title
            textFormat: Text.PlainText
            font: Styles.title1.font
            color: "white"
            elide: Text.ElideMiddle
        }
    }

    Image {
        id: icon
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        source: header.iconSource
    }

    Shape {
        anchors.top: parent.bottom
        anchors.right: parent.right
        width: 35
        height: 35
        ShapePath {
            strokeWidth: -1
            fillColor: header.color
            PathSvg { path: "M 35,0 H 0 a 35,35 0 0 1 35,35 z" }
        }
    }
}
