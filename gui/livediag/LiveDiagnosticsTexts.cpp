/*
 * Turns the numbers of live diagnostics into display texts by using them as indexes into tables of
 * translation ids. The two status lookups share one bounds-checked helper that falls back to an
 * "unknown" text, while drive streams outside their table get an empty name. Angle sources have no
 * table: their name comes from KivoQDX and is then tried as a translation id itself. Translation
 * happens on each call, so a text follows the translator installed at that moment.
 */
#include "gui/livediag/LiveDiagnosticsTexts.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <QCoreApplication>

#include <array>

namespace LiveDiagnosticsTexts {

namespace {

// Ids are kept as literals so that the string extraction finds each one.
constexpr std::array<const char*, 10> ActuatorStatusIds = {
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.disabled"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.idle"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.extending"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.retracting"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.extendCurrentTripped"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.retractCurrentTripped"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.maxOperationTimeExceeded"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.missing"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.faulty"),
    QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.shortCircuit"),
};

// The position is the reported status: band0 to band16 take 0 to 16, "invalid" is 17 and "error"
// is 21. Inserting an entry in the middle would shift the meaning of all those after it.
constexpr std::array<const char*, 22> ControlInputStatusIds = {
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band0"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band1"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band2"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band3"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band4"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band5"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band6"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band7"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band8"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band9"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band10"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band11"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band12"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band13"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band14"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band15"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.band16"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.invalid"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.failsafeOpenCircuit"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.openCircuit"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.unstable"),
    QT_TRID_NOOP("gui.live_diagnostics.control_input.status.error"),
};

// Indexed by stream id, so the order must match the stream numbering: id 3 gives the left motor
// current, id 10 the state of charge.
constexpr std::array<const char*, 11> DriveStreamIds = {
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.battery_voltage"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.left_motor_voltage"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.right_motor_voltage"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.left_motor_current"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.right_motor_current"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.turn_demand"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.speed_demand"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.speed_dial"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.left_motor_resistance"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.right_motor_resistance"),
    QT_TRID_NOOP("gui.live_diagnostics.drive_view.state_of_charge"),
};

// N is deduced from the table passed in, so the upper bound follows when a table grows. The caller
// supplies the fallback id, as each table has its own "unknown" text.
template <size_t N>
QString textOf(const std::array<const char*, N>& ids, int value, const char* unknownId)
{
    // The sign is tested before the cast, because a negative number converted to size_t would
    // become a huge one. For the 10 actuator texts, 9 is the last valid value; 10 and -1 both give
    // the unknown text.
    if (value < 0 || size_t(value) >= N)
        return qtTrId(unknownId);
    return qtTrId(ids[size_t(value)]);
}

} // namespace

QString actuatorStatusText(int status)
{
    // The fallback id is marked with QT_TRID_NOOP too, so that string extraction finds it although
    // it is in no table.
    return textOf(ActuatorStatusIds, status, QT_TRID_NOOP("gui.live_diagnostics.actuatorStatus.unknown"));
}

QString controlInputStatusText(int status)
{
    return textOf(ControlInputStatusIds, status, QT_TRID_NOOP("gui.live_diagnostics.control_input.status.unknown"));
}

QString driveViewStreamName(int streamId)
{
    // An empty name is returned here, not an "unknown" text, so a caller can tell that the id has
    // no drive name.
    if (streamId < 0 || size_t(streamId) >= DriveStreamIds.size())
        return QString();
    return qtTrId(DriveStreamIds[size_t(streamId)]);
}

QString angleSourceChannelName(int channelReason, uint8_t prefix)
{
    // Returns before the metadata lookup, so prefix 0 never reaches KivoQDX.
    if (prefix == 0)
        return QString();
    const QString name = KivoQDX::instance().channelName(channelReason, prefix);
    // Some display names are themselves ids of the translation files; a
    // name without an entry comes back unchanged.
    const QByteArray id = name.toUtf8();
    // qtTrId takes a plain char pointer, so the UTF-8 bytes are held in a named variable that
    // outlives the call.
    const QString translated = qtTrId(id.constData());
    // The result counts as a translation only if it differs from the id and is not empty. A name
    // such as "Head control" without an entry comes back equal and is returned as it was; an entry
    // with an empty text also yields the original name, so the row doesn't lose its label.
    return translated == QString::fromUtf8(id) || translated.isEmpty() ? name : translated;
}

} // namespace LiveDiagnosticsTexts
