pragma Singleton
import QtQuick 2.15
import hvr.EngineError 1.0
import hvr.Enums 1.0

// The texts of access levels and engine errors.
QtObject {
    function accessLevelToString(level) {
        switch (Number(level)) {
        case Enums.AccessLevel_ZaDDeveloper: return "Developer"
        case Enums.AccessLevel_HVREngineering: return qsTrId("gui.access_level.hvr")
        case Enums.AccessLevel_OEM: return qsTrId("gui.access_level.oem")
        case Enums.AccessLevel_Dealer: return qsTrId("gui.access_level.dealer")
        case Enums.AccessLevel_Factory: return qsTrId("gui.access_level.factory")
        default: return qsTrId("gui.access_level.unknown")
        }
    }

    // The bridge's text of an engine error; the specific data is in it as
    // plain text.
    function engineErrorToString(code, specificData) {
        return io.getEngineErrorAsString(code, specificData)
    }
}
