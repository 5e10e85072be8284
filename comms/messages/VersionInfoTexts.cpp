// Log texts of the version information replies.
#include "comms/messages/VersionInfoMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms {

namespace {

using namespace VersionInformation;
using PayloadText::number;

void writeApplication(std::ostream& out, const ApplicationRecord& app)
{
    out << "\nApp: slot:" << number(app.slot) << " appId:" << app.applicationId
        << " fugVersion:" << number(app.firmwareUpgradeVersion) << " fugSupport:" << app.supportsFirmwareUpgrade
        << " majVersion:" << number(app.softwareVersionMajor) << " minVersion:" << number(app.softwareVersionMinor)
        << " swRev:" << app.softwareRevision << " swBuild:" << app.softwareBuild
        << " timestamp:" << TimeStamp::toString(&app.timeStamp);
}

std::string napiInfoText(const NapiInfoRecord* record)
{
    if (!record)
        return {};
    PayloadText::Stream out;
    out << "NapiInfo:";
    for (const Blobs::NapiData& napi : record->napis)
        out << "\nNapi:" << uint32_t(napi.name) << "," << number(napi.version);
    return out.str();
}

std::string hardwareParametersText(const HardwareParametersRecord* record)
{
    if (!record)
        return {};
    PayloadText::Stream out;
    out << "HW Params:";
    for (const HardwareParameter& parameter : record->parameters)
        out << "\nHW Param: id:" << parameter.id << " value:" << parameter.value;
    return out.str();
}

std::string liveDiagnosticsText(const LiveDiagnosticsRecord* record)
{
    if (!record)
        return {};
    PayloadText::Stream out;
    out << "LiveDiagnostics:";
    for (const uint16_t value : record->values)
        out << "\n " << value;
    return out.str();
}

std::string featuresText(const FeaturesSupported* record)
{
    if (!record)
        return {};
    PayloadText::Stream out;
    out << "System Features:\nResponse version:" << number(record->responseVersion) << "\n";
    for (const Feature& feature : record->features)
        out << "\nFeature: id:" << feature.id << " version:" << number(feature.version);
    return out.str();
}

std::string assetText(const AssetRecord* record)
{
    if (!record)
        return "AssetVersionInfo is null";
    PayloadText::Stream out;
    out << "AssetVersionInfo:\n requestType " << record->requestType << "\n protocolVersion "
        << number(record->protocolVersion) << "\n moduleType " << record->moduleType << "\n key "
        << number(record->moduleKey) << "\n numberOfAssets " << number(record->numberOfAssets) << "\n";
    return out.str();
}

std::string angleSensorsText(const AngleSensorRecord* record)
{
    if (!record)
        return "AngleSensors is null";
    PayloadText::Stream out;
    out << "AngleSensors:\n requestType " << record->requestType << "\n angleSensorVersionInfoProtocolVersion "
        << number(record->protocolVersion) << "\n angleSensorStatus " << record->status << "\n numOfAngleSensors "
        << number(record->numberOfAngleSensors) << "\n";
    return out.str();
}

template <typename Record>
const Record* recordOf(const std::optional<Record>& record)
{
    return record ? &*record : nullptr;
}

} // namespace

std::string versionInfoToString(const NodeVersionRecord* record)
{
    if (!record)
        return {};
    PayloadText::Stream out;
    // The description is the node's own text: escaped for the log line.
    out << "VersionInfo: reqType:" << record->requestType << " modType:" << record->moduleType
        << " key:" << number(record->moduleKey) << " desc:" << PayloadText::escaped(record->description)
        << " majVer:" << number(record->hardwareVersionMajor) << " minVer:" << record->hardwareVersionMinor
        << " index:" << number(record->cpuIndex) << " slots:" << number(record->applicationSlotsUsed)
        << " currentSlot:" << number(record->currentApplicationSlot);
    for (const ApplicationRecord& app : record->applications)
        writeApplication(out, app);
    return out.str();
}

std::string ReplyVersionInfo::toString(const ReplyVersionInfo* reply)
{
    if (!reply)
        return {};
    if (reply->status != Decoded) {
        PayloadText::Stream out;
        out << "ERROR: VersionInfo: error:" << reply->status << " requestType:" << reply->requestType
            << " id:" << number(reply->id);
        return out.str();
    }
    switch (reply->requestType) {
    case NodeVersionInfo:
        return versionInfoToString(recordOf(reply->nodeVersion));
    case NapiInfo:
        return napiInfoText(recordOf(reply->napiInfo));
    case HardwareParameters:
        return hardwareParametersText(recordOf(reply->hardwareParameters));
    case LiveDiagnosticsInfo:
        return liveDiagnosticsText(recordOf(reply->liveDiagnostics));
    case SystemFeatures:
        return featuresText(recordOf(reply->features));
    case AssetVersionInfo:
        return assetText(recordOf(reply->asset));
    case AngleSensorInfo:
        return angleSensorsText(recordOf(reply->angleSensors));
    default:
        return "unsupported request type";
    }
}

} // namespace KivoComms
