/*
 * Turns an error code and its data into the translated message for the user. The special cases
 * come first: codes that show nothing, tuning that is switched off, and file errors caused by a
 * malformed document key setting. The rest is looked up in a table from code to text id, and a
 * code without an entry gets the generic message. The table holds ids and not texts, so the
 * translation is looked up anew on each call.
 */
#include "engine/core/EngineErrorText.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/files/DocumentKey.h"

#include <QHash>

namespace {

struct TextId
{
    // Points at a string literal, which lives as long as the program, so nothing has to be freed.
    const char* id;
    // Must agree with the translated text: if it is false although the text has a %1, the user
    // sees the bare marker; if it is true without one, QString::arg finds nothing to replace and
    // logs a warning.
    bool takesData; // %1 := the error data as text
};

// Built on the first call, which C++ makes thread-safe for a local static, and constant
// afterwards. Several codes may share one id, as the three for a KSK that is too old do.
const QHash<int, TextId>& texts()
{
    static const QHash<int, TextId> table = {
        {EngineError::ConnectFailedBluetoothInterface, {"gui.status.failed_to_connect_check_bluetooth", false}},
        {EngineError::ProgrammingLock, {"gui.status.another_programming_tool_connected", false}},
        {EngineError::MissingFirmwareNoRecovery, {"gui.status.module_missing_firmware_not_found", true}},
        {EngineError::MissingFirmware, {"gui.status.module_missing_firmware_not_found", true}},
        {EngineError::ConnectFailed, {"gui.status.failed_to_connect_KSK_not_plugged_in", false}},
        {EngineError::ReadFailedNotConnected, {"gui.status.failed_to_connect_KSK_not_plugged_in", false}},
        {EngineError::FailedToPair, {"gui.status.pairing_failed", false}},
        {EngineError::FailedToUnPair, {"gui.status.unpairing_failed", false}},
        {EngineError::GenericCommsError, {"gui.error.comms.general_error", false}},
        {EngineError::BluetoothSearchFailed, {"gui.status.failed_to_find_more_devices_check_bluetooth", false}},
        {EngineError::FileDoesNotExist, {"gui.status.failed_to_open_file", true}},
        {EngineError::FileOpenFailed, {"gui.status.failed_to_open_file", true}},
        {EngineError::FileIsIncompatible, {"gui.status.incompatible_file", false}},
        {EngineError::FileSaveFailed, {"gui.status.failed_to_save_file", true}},
        {EngineError::FUGFailed, {"gui.status.firmware_update_failed_dont_operate", false}},
        {EngineError::ConnectedStoreIsIncompatible, {"gui.status.corrupt_or_incompatible_program", false}},
        {EngineError::ReadFailedEmptyStore, {"gui.status.corrupt_or_incompatible_program", false}},
        {EngineError::WriteFailedNotConnected, {"gui.error.programming.not_connected", false}},
        {EngineError::WriteFailedNotCompatible, {"gui.error.programming.incompatible", false}},
        {EngineError::WriteFailedInvalid, {"gui.error.programming.invalid_parameters", false}},
        {EngineError::WriteFailedInvalidInDestination, {"gui.error.programming.invalid_parameters_on_chair", false}},
        {EngineError::WriteFailedKSKTooOld, {"gui.error.ksk_too_old", false}},
        {EngineError::ReadFailedKSKTooOld, {"gui.error.ksk_too_old", false}},
        {EngineError::NoWriteVersion, {"gui.error.ksk_too_old", false}},
        {EngineError::WriteFailedNoParameters, {"gui.error.programming.no_parameters", false}},
        {EngineError::ReadFailedDecodeError, {"gui.status.program_not_decoded", false}},
        {EngineError::ReadFailedParameterError, {"gui.status.parameter_store_read_failed", false}},
        {EngineError::ChairConfigsNotSupported, {"gui.status.chair_configs_not_supported", false}},
        {EngineError::ChairConfigOperationFailed, {"gui.status.chair_config_failed", false}},
        {EngineError::ChairTuningNotSupported, {"gui.error.tuning.calibration_not_supported", false}},
        {EngineError::ChairTuningDisabled, {"gui.error.tuning.calibration_not_supported", false}},
        {EngineError::GyroTuningFailedToSetResults, {"gui.error.tuning.gyro_commit_failure", false}},
        {EngineError::ChairTuningCannotStart, {"gui.error.tuning.cannot_start", false}},
        {EngineError::GyroNotConnected, {"gui.error.tuning.gyro_missing", false}},
        {EngineError::GyroNotInLiveUpdateMode, {"gui.error.gyro.not_in_live_update", false}},
        {EngineError::BundleFailedNotCompatible, {"gui.error.bundle.file_not_compatible", false}},
        {EngineError::BundleFailedInvalidInDestination, {"gui.error.bundle.file_invalid_on_chair", false}},
        {EngineError::BundleFailedWorkDone, {"gui.error.bundle.failed_work_done", false}},
        {EngineError::SipAndPuffNotConnected, {"gui.error.snp.missing", false}},
        {EngineError::SipAndPuffNotInLiveUpdateMode, {"gui.error.snp.not_in_live_update", false}},
        {EngineError::ConnectionLost, {"gui.status.connection_lost", false}},
        {EngineError::PowerLost, {"gui.status.power_lost", false}},
        {EngineError::JoystickShapingNotInLiveUpdateMode, {"gui.error.joystickshaping.not_in_live_update", false}},
        {EngineError::StoreOverflow, {"gui.error.store_overflow", false}},
        {EngineError::OversizedConfig, {"gui.error.config_too_big.write_failed", false}},
        {EngineError::NotUniqueFirmware, {"gui.error.firmware.not_unique", false}},
    };
    return table;
}

QString tuningDisabledText(const QVariant& data)
{
    // The data is an EngineError::TuningType as a number. Missing data converts to 0 and so
    // selects the ALCTuning text, while 2 and 3 have no wording of their own and fall to the
    // generic one.
    switch (data.toInt()) {
    case EngineError::ALCTuning: {
        // Joins two separately translated names with a right arrow into the menu path that the
        // message shows in place of its %1.
        const QString path = qtTrId("gui.menu_name.modules") + QStringLiteral(" \u2192 ")
                             + qtTrId("qdx.module.power_module");
        return qtTrId("gui.error.alc.supported_disabled").arg(path, 0, QLatin1Char(' '));
    }
    case EngineError::GyroTuning:
        return qtTrId("gui.error.gyro.supported_disabled");
    default:
        return qtTrId("gui.generic_error");
    }
}

} // namespace

// The order of the tests matters: the switch goes before the document key test, and that before
// the table, so a special case wins over a table entry for the same code.
QString engineErrorText(int code, const QVariant& data)
{
    switch (code) {
    // These three have to be named here: they are not in the table and would otherwise show the
    // generic error. The empty string means there is nothing to tell the user.
    case EngineError::None:
    case EngineError::FileAlreadyOpen:
    case EngineError::OperationCancelled:
        return QString();
    case EngineError::ChairTuningSupportedDisabled:
        // Kept out of the table because the data chooses between whole texts here and does not
        // just fill a %1.
        return tuningDisabledText(data);
    default:
        break;
    }
    // A document key setting of another shape fails every open and save:
    // that is what the user has to correct, not the file.
    const bool documentFileError = code == EngineError::FileOpenFailed || code == EngineError::FileIsIncompatible
                                   || code == EngineError::FileSaveFailed;
    // Overrides the table for these three codes: FileSaveFailed normally names the file, but with
    // a malformed setting it names the setting. FileDoesNotExist is not among them and keeps its
    // own text.
    if (documentFileError && DocumentKey::settingIsMalformed())
        return qtTrId("gui.status.document_key_malformed").arg(DocumentKey::settingName(), 0, QLatin1Char(' '));
    const auto found = texts().constFind(code);
    // Reached by codes such as Unknown (1) or GenericOperationError (12), and by numbers that are
    // not assigned, such as 18.
    if (found == texts().constEnd())
        return qtTrId("gui.generic_error");
    const QString text = qtTrId(found->id);
    // Data that is missing or has no text form becomes an empty string, so the %1 disappears from
    // the message.
    return found->takesData ? text.arg(data.toString(), 0, QLatin1Char(' ')) : text;
}
