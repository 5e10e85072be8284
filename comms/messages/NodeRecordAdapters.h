#pragma once

#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/LogAndStatisticsMessages.h"
#include "comms/messages/VersionInfoMessages.h"

#include "KivoCommon/system/LogRecords.h"
#include "KivoCommon/system/NodeRecords.h"

#include <memory>
#include <vector>

namespace Kivo {
class FactoryParameter;
}

// The chair's replies as the model library's plain records: the node
// identity and version records a Kivo::Node holds, and the log and error
// records of the chair's logs. Fields are copied as decoded; the log texts
// are the replies' own printers', for the diagnostics display.
//
// Free functions, reentrant.
namespace KivoComms {

Kivo::NodeIdentity toNodeIdentity(const NodeIdEntry& entry);
Kivo::AppSlot toAppSlot(const VersionInformation::ApplicationRecord& record);
std::shared_ptr<const Kivo::AppVersions> toAppVersions(const VersionInformation::NodeVersionRecord& record);
std::shared_ptr<const Kivo::AssetVersions> toAssetVersions(const VersionInformation::AssetRecord& record);
std::shared_ptr<const Kivo::AngleSensors> toAngleSensors(const VersionInformation::AngleSensorRecord& record);
std::shared_ptr<const Kivo::NodeNapis> toNodeNapis(const VersionInformation::NapiInfoRecord& record);
std::shared_ptr<const Kivo::LiveDiagnosticsInfo> toLiveDiagnosticsInfo(
    const VersionInformation::LiveDiagnosticsRecord& record);
// One factory parameter per entry, in reply order; the value's bits as they came.
std::vector<std::shared_ptr<Kivo::FactoryParameter>> toFactoryParameters(
    const VersionInformation::HardwareParametersRecord& record);

Kivo::ActiveErrorRecord toActiveErrorRecord(const ErrorRecord& record);
// The event's data bytes are moved out of it.
Kivo::EventLogRecord toEventLogRecord(EventRecord&& record);

} // namespace KivoComms
