import QtQuick 2.15
import "mainwindow"

// The one file the program loads. Start-up sets the final geometry and
// visibility right after loading; other views reach the window as
// mainWindow (openFileAction, fileDialog).
MainWindow {
    id: mainWindow
    objectName: "mainWindow"
    width: 1024 - 50
    height: 750
    minimumWidth: 1024 - 50
    minimumHeight: 750
    title: globalState.nameAndVersion !== undefined && globalState.nameAndVersion !== ""
           ? globalState.nameAndVersion : "Kivo Studio"
}
