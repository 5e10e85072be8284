import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import KivoQmlTypes 1.0
import "."
import "../controls"

// The engineers' Bluetooth round-trip benchmark, a window of its own. An
// empty field counts as its placeholder.
Window {
    id: window
    objectName: "bluetoothBenchmarkWindow"
    width: 400
    height: 300
    title: "Bluetooth benchmark"
    color: "white"

    readonly property string totalStart: "Total time (s): "
    readonly property string bandwidthStart: "Bandwidth (kB/s): "
    readonly property string meanStart: "Mean time for each round trip (ms): "
    readonly property int size: figures.fieldValue(sizeField.text, 1)
    readonly property int latency: figures.fieldValue(latencyField.text, 0)
    readonly property int repeat: figures.fieldValue(repeatField.text, 1)

    BenchmarkFigures { id: figures }

    function go() {
        totalArea.text = totalStart
        bandwidthArea.text = bandwidthStart
        meanArea.text = meanStart
        io.runBluetoothBenchmark(size, latency, repeat)
    }

    Connections {
        target: io
        function onBenchmarkResultReady(sum, mean) {
            totalArea.text = window.totalStart + figures.totalSeconds(sum)
            bandwidthArea.text = window.bandwidthStart + figures.bandwidth(window.size, window.repeat, sum)
            meanArea.text = window.meanStart + mean
        }
    }

    component Field: TextField {
        Layout.preferredWidth: 120
        selectByMouse: true
        font: Styles.body.font
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 15
        spacing: 6

        GridLayout {
            columns: 2
            columnSpacing: 10
            Text { text: "Enter size (bytes):"; font: Styles.body.font }
            Field {
                id: sizeField
                objectName: "sizeField"
                placeholderText: "1"
                validator: IntValidator { bottom: 1 }
            }
            Text { text: "Enter latency (ms):"; font: Styles.body.font }
            Field {
                id: latencyField
                objectName: "latencyField"
                placeholderText: "0"
                validator: IntValidator { bottom: 0 }
            }
            Text { text: "Repeat this many times:"; font: Styles.body.font }
            Field {
                id: repeatField
                objectName: "repeatField"
                placeholderText: "1"
                validator: IntValidator { bottom: 1 }
            }
        }
        Button {
            objectName: "goButton"
            text: "Go"
            onClicked: window.go()
        }
        Text { text: "Results:"; font: Styles.bodybold.font }
        TextArea { id: totalArea; objectName: "totalArea"; readOnly: true; text: window.totalStart; font: Styles.body.font }
        TextArea { id: bandwidthArea; objectName: "bandwidthArea"; readOnly: true; text: window.bandwidthStart; font: Styles.body.font }
        TextArea { id: meanArea; objectName: "meanArea"; readOnly: true; text: window.meanStart; font: Styles.body.font }
        Item { Layout.fillHeight: true }
    }
}
