.pragma library

// How the live-diagnostics pages show a value and scale its chart, by the
// stream's data type (the values of CommonDefs::LD_DataType).

var LD_VOLTAGE = 0
var LD_CURRENT = 1
var LD_PERCENTAGE = 2
var LD_INTEGER_PERCENTAGE = 3
var LD_SOC_AS_PERCENTAGE = 4
var LD_RESISTANCE = 5
var LD_ANGLE = 6
var LD_OFFSET = 10

// In the program's locale: a German window writes a decimal comma.
function fixed(value, decimals) {
    return Number(value).toLocaleString(Qt.locale(), 'f', decimals)
}

// Angle sensors and linear sensors: one decimal for engineering users.
function sectionedValueText(dataType, value, fine) {
    var shown = fixed(value, fine ? 1 : 0)
    if (dataType === LD_ANGLE)
        return qsTrId("gui.live_diagnostics.unit.angle_degrees").arg(shown)
    if (dataType === LD_OFFSET)
        return qsTrId("gui.live_diagnostics.unit.percent").arg(shown)
    return shown
}

function sectionedAxis(dataType) {
    if (dataType === LD_ANGLE)
        return {title: qsTrId("gui.live_diagnostics.chart.degrees_axis"), min: -180, max: 180}
    if (dataType === LD_OFFSET)
        return {title: qsTrId("gui.live_diagnostics.chart.extension_axis"), min: 0, max: 100}
    return {title: "", min: -100, max: 100}
}

// The drive and the angle sources.
function unsectionedValueText(dataType, value, fine) {
    switch (dataType) {
    case LD_VOLTAGE: return fixed(value, 2) + " V"
    case LD_CURRENT: return fixed(value, 2) + " A"
    case LD_PERCENTAGE: return fixed(value, 2) + " %"
    case LD_INTEGER_PERCENTAGE: return fixed(value, 0) + " %"
    case LD_RESISTANCE: return fixed(value * 1000, 0) + " m\u03A9"
    case LD_SOC_AS_PERCENTAGE: return fixed(100 * value / 255, 2) + " %"
    case LD_ANGLE: return qsTrId("gui.live_diagnostics.unit.angle_degrees").arg(fixed(value, fine ? 1 : 0))
    default: return fixed(value, 2)
    }
}

function unsectionedAxis(dataType, maxBoostedCurrent) {
    switch (dataType) {
    case LD_VOLTAGE: return {title: qsTrId("gui.live_diagnostics.chart.voltage_axis"), min: -32, max: 32}
    case LD_CURRENT:
        return {title: qsTrId("gui.live_diagnostics.chart.current_axis"), min: -maxBoostedCurrent, max: maxBoostedCurrent}
    case LD_PERCENTAGE: return {title: qsTrId("gui.live_diagnostics.chart.percentage_axis"), min: -100, max: 100}
    case LD_ANGLE: return {title: qsTrId("gui.live_diagnostics.chart.degrees_axis"), min: -180, max: 180}
    default: return {title: "", min: -32, max: 32}
    }
}
