import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

TextArea {
    readOnly: true
    selectByMouse: true
    leftPadding: 0
    textMargin: 0
    font: Styles.caption2.font
    background: null
}
