#pragma once

#include "KivoCommon/LiveDiagnosticsStreams.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Kivo {
class Node;
class ParameterSet_ParameterInterface;
} // namespace Kivo

// Which live-diagnostics streams the chair's modules can deliver: for a
// screen's wanted streams, whether any module streams at all, and the
// chair-angle streams on offer. Streams of the sensor kind follow what is
// fitted: an angle-sensor stream needs a sensor on the stream's port, a
// linear-sensor stream is dropped when the channel's sensor type is known
// and is not one that streams.
//
// Stateless; reentrant. The nodes are a snapshot (System::nodeSnapshot) and
// the set is only looked up, so any thread may call it.
class LDStreamSelection
{
public:
    using Nodes = std::vector<std::shared_ptr<Kivo::Node>>;
    using Entries = std::vector<KivoComms::LDStartSessionEntry>;

    // The channel reason of the streams that measure a fitted sensor.
    static constexpr int SensorKind = 8;
    // The linear-sensor type parameter, derived once per channel (prefix =
    // channel), and the type whose sensor streams.
    static constexpr uint32_t LinearSensorTypeBaseId = 100036;
    static constexpr uint32_t StreamingLinearSensorType = 11;

    // The wanted streams the modules offer, by node id then stream id, each
    // once. set may be null (no program read).
    static Entries available(const std::map<LD_Dictionary, StreamInfo>& wanted, const Nodes& nodes,
                             const Kivo::ParameterSet_ParameterInterface* set);
    static bool anyNodeStreams(const Nodes& nodes);
    // In module order, then the module's own order; not sorted.
    static Entries chairAngleStreams(const Nodes& nodes);
    // "Drive" ... "Linear Sensors"; empty for any other value.
    static QString screenName(int screen);
};

Q_DECLARE_METATYPE(std::vector<KivoComms::LDStartSessionEntry>)
Q_DECLARE_METATYPE(std::vector<KivoComms::LDValue>)
