#include "engine/diagnostics/LDStreamSelection.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Node.h"

#include <algorithm>

namespace {

bool hasAngleSensorOnPort(const Kivo::Node& node, uint8_t port)
{
    const auto record = node.angleSensorRecord();
    if (!record)
        return false;
    return std::any_of(record->sensors.begin(), record->sensors.end(),
                       [port](const Kivo::AngleSensor& sensor) { return sensor.portPrefix == port; });
}

// A channel whose sensor type is known and is not the streaming one.
bool linearSensorCannotStream(const Kivo::ParameterSet_ParameterInterface* set, uint8_t channel)
{
    if (!set)
        return false;
    const auto parameter = set->findParameter(Kivo::PId(LDStreamSelection::LinearSensorTypeBaseId, channel, true));
    return parameter && parameter->writtenWordValue().toUInt() != LDStreamSelection::StreamingLinearSensorType;
}

bool keeps(const StreamInfo& info, const Kivo::Node& node, const Kivo::ParameterSet_ParameterInterface* set)
{
    if (info.channelReason != LDStreamSelection::SensorKind)
        return true;
    if (info.screen == CommonDefs::LD_AngleSensor)
        return hasAngleSensorOnPort(node, info.prefix);
    if (info.screen == CommonDefs::LD_LinearSensor)
        return !linearSensorCannotStream(set, info.prefix);
    return true;
}

template <typename Visit>
void forEachOfferedStream(const LDStreamSelection::Nodes& nodes, Visit visit)
{
    for (const auto& node : nodes) {
        const auto record = node ? node->liveDiagnosticsInfo() : nullptr;
        if (!record)
            continue;
        for (uint16_t stream : record->values)
            visit(*node, stream);
    }
}

} // namespace

LDStreamSelection::Entries LDStreamSelection::available(const std::map<LD_Dictionary, StreamInfo>& wanted,
                                                        const Nodes& nodes, const Kivo::ParameterSet_ParameterInterface* set)
{
    Entries entries;
    if (wanted.empty())
        return entries;
    forEachOfferedStream(nodes, [&](const Kivo::Node& node, uint16_t stream) {
        const auto found = wanted.find(static_cast<LD_Dictionary>(stream));
        if (found != wanted.end() && keeps(found->second, node, set))
            entries.push_back({node.nodeId(), stream});
    });
    const auto key = [](const KivoComms::LDStartSessionEntry& e) { return std::make_pair(e.address, e.streamId); };
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [&](const auto& a, const auto& b) { return key(a) == key(b); }),
                  entries.end());
    return entries;
}

bool LDStreamSelection::anyNodeStreams(const Nodes& nodes)
{
    bool any = false;
    forEachOfferedStream(nodes, [&any](const Kivo::Node&, uint16_t) { any = true; });
    return any;
}

LDStreamSelection::Entries LDStreamSelection::chairAngleStreams(const Nodes& nodes)
{
    Entries entries;
    forEachOfferedStream(nodes, [&entries](const Kivo::Node& node, uint16_t stream) {
        if (std::find(chairAngleLDStreamIds.begin(), chairAngleLDStreamIds.end(), stream)
            != chairAngleLDStreamIds.end())
            entries.push_back({node.nodeId(), stream});
    });
    return entries;
}

QString LDStreamSelection::screenName(int screen)
{
    switch (screen) {
    case CommonDefs::LD_Drive:
        return QStringLiteral("Drive");
    case CommonDefs::LD_ActuatorChannel:
        return QStringLiteral("Actuator Channels");
    case CommonDefs::LD_AngleSensor:
        return QStringLiteral("Angles Sensors");
    case CommonDefs::LD_AngleSource:
        return QStringLiteral("Angle Sources");
    case CommonDefs::LD_ControlInput:
        return QStringLiteral("Control Inputs");
    case CommonDefs::LD_LinearSensor:
        return QStringLiteral("Linear Sensors");
    default:
        return QString();
    }
}
