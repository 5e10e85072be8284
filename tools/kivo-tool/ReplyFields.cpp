#include "ReplyFields.h"
#include "ToolCommand.h"

#include "comms/messages/PayloadText.h"

#include <QDateTime>

namespace ReplyFields {

using namespace KivoComms;

void Fields::text(const char* name, const std::string& value)
{
    line(name, QLatin1Char('"') + QString::fromStdString(PayloadText::escaped(value)) + '"');
}

void Fields::bytes(const char* name, const ByteVector& value)
{
    line(name, hexText(value));
}

void Fields::id(const char* name, uint32_t value)
{
    line(name, QStringLiteral("0x") + QString::number(value, 16).rightJustified(8, QLatin1Char('0')).toUpper());
}

void Fields::time(const char* name, const TimeStamp& value)
{
    line(name, QStringLiteral("%1s %2ms (%3)")
                   .arg(value.seconds)
                   .arg(value.milliseconds)
                   .arg(value.toDateTime().toString(Qt::ISODateWithMs)));
}

void print(Fields& f, const GenericStatusResponse& r)
{
    f.number("requestType", r.requestType);
    f.number("statusCode", r.statusCode);
}

void print(Fields& f, const ProgrammingStatus& r)
{
    f.number("programmingStatus", r.programmingStatus);
}

void print(Fields& f, const InterfaceVersion& r)
{
    f.number("protocolVersion", r.protocolVersion);
    f.flag("flagBit0", r.flagBit0);
    f.flag("firmwareUpgradeMode", r.firmwareUpgradeMode);
    f.flag("powered", r.powered);
    f.flag("programmingLock", r.programmingLock);
    f.flag("flagBit4", r.flagBit4);
    f.number("connectionManagement", r.connectionManagement);
    f.number("modeSwitch", r.modeSwitch);
    f.number("firmwareUpgrade", r.firmwareUpgrade);
    f.number("programming", r.programming);
    f.number("diagnostics", r.diagnostics);
    f.number("chairTuning", r.chairTuning);
    f.number("statistics", r.statistics);
    f.number("remoteData", r.remoteData);
    f.number("bluetoothController", r.bluetoothController);
    f.number("payloadLength", r.payloadLength);
}

void print(Fields& f, const ReplyNodeId& r)
{
    each(f, "entries", r.entries, [](Fields& e, const NodeIdEntry& entry) {
        e.number("nodeId", entry.nodeId);
        e.number("cpuIndex", entry.name.cpuIndex);
        e.number("hardwareVariant", entry.name.hardwareVariant);
        e.number("moduleKey", entry.name.moduleKey);
        e.number("manufactureYear", entry.name.manufactureYear);
        e.number("manufactureMonth", entry.name.manufactureMonth);
        e.number("serial", entry.name.serial);
        e.flag("nameManagementSupported", entry.name.nameManagementSupported);
    });
}

void print(Fields& f, const HeartbeatReply& r)
{
    f.number("diagnosticsSequence", r.diagnosticsSequence);
    f.number("errorState[0]", r.errorState[0]);
    f.number("errorState[1]", r.errorState[1]);
    f.flag("power", r.power);
    f.flag("firmwareUpgrade", r.firmwareUpgrade);
    f.number("functionIndex", r.functionIndex);
    f.flag("activeFunctionValid", r.activeFunctionValid);
    f.flag("flag5Bit1", r.flag5Bit1);
    f.number("activeUserFunction", r.activeUserFunction);
    f.number("activeFunctionPurpose", r.activeFunctionPurpose);
    f.number("activeFunctionPrefix", r.activeFunctionPrefix);
    f.number("gyroState", r.gyroState);
    f.flag("primaryInputValid", r.primaryInputValid);
    f.number("primaryInputId", r.primaryInputId);
    f.flag("userFunctionRefresh", r.userFunctionRefresh);
    const HeartbeatStateInfo s = r.stateInfo();
    Fields state = f.group("state");
    state.flag("driveActive", s.driveActive);
    state.flag("actuatorsActive", s.actuatorsActive);
    state.flag("mouseMoverActive", s.mouseMoverActive);
    state.flag("utilityActive", s.utilityActive);
    state.flag("switchControlActive", s.switchControlActive);
    state.flag("driveFlag", s.driveFlag);
}

void printApplication(Fields& f, const VersionInformation::ApplicationRecord& a)
{
    f.number("slot", a.slot);
    f.number("applicationId", a.applicationId);
    f.flag("supportsFirmwareUpgrade", a.supportsFirmwareUpgrade);
    f.number("firmwareUpgradeVersion", a.firmwareUpgradeVersion);
    f.version("softwareVersion", a.softwareVersionMajor, a.softwareVersionMinor);
    f.number("softwareRevision", a.softwareRevision);
    f.number("softwareBuild", a.softwareBuild);
    f.time("timeStamp", a.timeStamp);
}

void print(Fields& f, const ReplyVersionInfo& r)
{
    using namespace VersionInformation;
    f.number("id", r.id);
    f.number("requestType", r.requestType);
    f.flag("empty", r.empty);
    if (const auto& n = r.nodeVersion) {
        Fields g = f.group("nodeVersion");
        g.number("moduleType", n->moduleType);
        g.number("moduleKey", n->moduleKey);
        g.text("description", n->description);
        g.number("hardwareVariant", n->hardwareVariant);
        g.version("hardwareVersion", n->hardwareVersionMajor, n->hardwareVersionMinor);
        g.number("cpuIndex", n->cpuIndex);
        g.number("applicationSlotsUsed", n->applicationSlotsUsed);
        g.number("currentApplicationSlot", n->currentApplicationSlot);
        each(g, "applications", n->applications, printApplication);
    }
    if (const auto& n = r.napiInfo) {
        Fields g = f.group("napiInfo");
        g.number("header", n->header);
        each(g, "napis", n->napis, [](Fields& e, const Blobs::NapiData& napi) {
            e.number("name", uint32_t(napi.name));
            e.number("version", napi.version);
        });
    }
    if (const auto& h = r.hardwareParameters) {
        Fields g = f.group("hardwareParameters");
        each(g, "parameters", h->parameters, [](Fields& e, const HardwareParameter& p) {
            e.number("id", p.id);
            e.number("value", p.value);
        });
    }
    if (const auto& l = r.liveDiagnostics) {
        Fields g = f.group("liveDiagnostics");
        g.number("count", l->count);
        each(g, "values", l->values, [](Fields& e, uint16_t value) { e.number("value", value); });
    }
    if (const auto& s = r.features) {
        Fields g = f.group("features");
        g.number("responseVersion", s->responseVersion);
        each(g, "features", s->features, [](Fields& e, const Feature& feature) {
            e.number("id", feature.id);
            e.number("version", feature.version);
        });
    }
    if (const auto& a = r.asset) {
        Fields g = f.group("asset");
        g.number("moduleType", a->moduleType);
        g.number("moduleKey", a->moduleKey);
        g.number("numberOfAssets", a->numberOfAssets);
        each(g, "assets", a->assets, printApplication);
    }
    if (const auto& a = r.angleSensors) {
        Fields g = f.group("angleSensors");
        g.number("status", a->status);
        g.number("numberOfAngleSensors", a->numberOfAngleSensors);
        each(g, "sensors", a->sensors, [](Fields& e, const AngleSensorEntry& s) {
            e.number("portPrefix", s.portPrefix);
            e.version("softwareVersion", s.softwareVersionMajor, s.softwareVersionMinor);
            e.number("hardwareVariant", s.hardwareVariant);
            e.number("serial", s.serial);
            e.flag("notForProduction", s.notForProduction);
        });
    }
}

template <typename UpgradeReply>
void printNodeAndAcknowledge(Fields& f, const UpgradeReply& r)
{
    f.number("node", r.node);
    f.number("acknowledge", r.acknowledge);
}

void print(Fields& f, const FUGWriteEnableReply& r)
{
    printNodeAndAcknowledge(f, r);
    f.number("offsetAlignment", r.offsetAlignment);
    f.number("lengthMultiple", r.lengthMultiple);
}

void print(Fields& f, const FUGWriteMemoryReply& r)
{
    printNodeAndAcknowledge(f, r);
}

void print(Fields& f, const FUGWriteCompleteReply& r)
{
    printNodeAndAcknowledge(f, r);
}

void print(Fields& f, const ESUpload& r)
{
    f.number("errorCount", r.errorCount);
    each(f, "errors", r.errors, [](Fields& e, const ErrorRecord& error) {
        e.number("code", error.code);
        e.number("subcode", error.subcode);
        e.number("address", error.address);
    });
}

void print(Fields& f, const ELUpload& r)
{
    f.number("logType", r.logType);
    each(f, "events", r.events, [](Fields& e, const EventRecord& event) {
        e.time("timeStamp", event.timeStamp);
        e.number("code", event.code);
        e.number("subcode", event.subcode);
        e.flag("state", event.state);
        e.flag("firstPower", event.firstPower);
        e.flag("timeStampValid", event.timeStampValid);
        e.number("nodeName.variant", event.nodeName.variant);
        e.number("nodeName.address", event.nodeName.address);
        e.number("nodeName.serial", event.nodeName.serial);
        e.bytes("data", event.data);
    });
}

void print(Fields& f, const StatsRecorderReplyValues& r)
{
    each(f, "values", r.values, [](Fields& e, const StatisticValue& v) {
        e.number("id", v.id);
        e.number("value", v.value);
    });
}

void print(Fields& f, const StatsRecorderReplyReset& r)
{
    each(f, "resetIds", r.resetIds, [](Fields& e, uint16_t id) { e.number("id", id); });
}

void print(Fields& f, const ReplyValidChairConfigs& r)
{
    f.number("validSlots", r.validSlots);
}

void print(Fields& f, const ReplyChairConfigName& r)
{
    f.text("name", r.name);
}

void print(Fields& f, const ReplyChairConfigCopyStatus& r)
{
    f.number("copyStatus", r.copyStatus);
    f.number("progress", r.progress);
    f.number("reason", r.reason);
}

void print(Fields& f, const ReadTimeReply& r)
{
    f.time("time", r.time);
}

void print(Fields& f, const ReplyUserFunctionStatus& r)
{
    each(f, "entries", r.entries, [](Fields& e, const UserFunctionStatus& s) {
        e.number("id", s.id);
        e.number("activeProfileId", s.activeProfileId);
        e.number("value", s.value);
    });
}

void print(Fields& f, const BenchmarkResponse& r)
{
    f.number("data size", r.data.size());
}

void print(Fields& f, const ReadAccessCertificateReply& r)
{
    f.number("headerA", r.headerA);
    f.number("headerB", r.headerB);
    // Enciphered, and never shown.
    f.number("certificate size", r.certificateBytes.size());
}

void print(Fields& f, const LDReplyStreams& r)
{
    f.number("time", r.time);
    f.number("count", r.count);
    each(f, "values", r.values, [](Fields& e, const LDValue& v) {
        e.number("address", v.address);
        e.number("streamId", v.streamId);
        e.number("value", v.value);
    });
}

void print(Fields& f, const BulkReadLists& r)
{
    each(f, "scalars", r.scalars, [](Fields& e, const ScalarParameter& p) {
        e.id("id", p.id);
        e.number("value", p.value);
    });
    each(f, "blobs", r.blobs, [](Fields& e, const BlobParameter& p) {
        e.id("id", p.id);
        e.bytes("data", p.data);
    });
    each(f, "failedObjects", r.failedObjects, [](Fields& e, const FailedObject& o) {
        e.number("status", o.status);
        e.id("key", o.key);
    });
    each(f, "failedNapiGroups", r.failedNapiGroups, [](Fields& e, const FailedNapiGroup& g) {
        e.number("status", g.status);
        e.number("napiName", g.napiName);
        e.number("prefix", g.prefix);
    });
}

void print(Fields& f, const ReadParamsReply& r)
{
    f.flag("retryRequired", r.retryRequired);
    f.number("count", r.count);
    f.flag("blobReply", r.blobReply);
    if (r.blobReply) {
        f.number("blobStatus", r.blobStatus);
        f.id("blobId", r.blobId);
        f.number("blobLength", r.blobLength);
        f.bytes("blobData", r.blobData);
        return;
    }
    each(f, "entries", r.entries, [](Fields& e, const ReadParamsReply::Entry& entry) {
        e.number("status", entry.status);
        e.id("id", entry.id);
        e.number("value", entry.value);
    });
}

void print(Fields& f, const QvkWriteRegistersResponse& r)
{
    f.number("processed", r.processed);
    f.number("statusCode", r.statusCode);
}

void print(Fields& f, const ParameterSearchReply& r)
{
    f.flag("moreToCome", r.moreToCome);
    each(f, "parameters", r.parameters, [](Fields& e, const ParameterSearchReply::Entry& entry) {
        e.number("index", entry.index);
        e.number("value", entry.value);
    });
}

void print(Fields& f, const WriteParamsReply& r)
{
    f.number("processed", r.processed);
    f.number("statusCode", r.statusCode);
}

} // namespace ReplyFields
