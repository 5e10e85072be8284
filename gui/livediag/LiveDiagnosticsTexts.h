#pragma once

#include <QString>

#include <cstdint>

// The translated texts of live-diagnostics numbers: a status a chair channel
// reports, the name of a drive stream and the name of an angle source.
//
// Thread affinity: GUI thread (translator and metadata database lookups).
namespace LiveDiagnosticsTexts {

// 0 "disabled" ... 9 "short circuit"; any other value: the unknown status.
QString actuatorStatusText(int status);
// 0 to 16 the band texts, 17 to 21 the fault texts; any other: unknown.
QString controlInputStatusText(int status);
// The drive streams 0 to 10; empty for any other id.
QString driveViewStreamName(int streamId);
// The channel's display name, passed once more through the translator;
// empty for prefix 0.
QString angleSourceChannelName(int channelReason, uint8_t prefix);

} // namespace LiveDiagnosticsTexts
