// kivo-tool decode: decodes one reply payload as the worker would.
//   decode <reply type hex> [<payload hex>...]
// Prints the reply kind, the decode status and then one "field: value" line
// per decoded field (list items as "name[i].field"). Exits with 0 when the
// reply decoded (status 0) and 1 when it did not or no reply resulted.
//
// Replies whose decoding depends on the request take it from the payload:
// version information the node and type of bytes 0 and 1, the tuning
// responses their instance from bytes 0 and 1, the benchmark the payload's
// own size. Texts are printed with non-printable bytes as \xNN; certificate
// bytes are never printed.
#include "ToolCommand.h"

#include "comms/messages/MessageCatalogue.h"
#include "comms/messages/Messages.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <tuple>
#include <type_traits>

namespace {

using namespace KivoComms;

QString hexText(const ByteVector& bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex(' ').toUpper());
}

// Printable ASCII as it is, everything else as \xNN, so no byte of a chair
// reaches the terminal raw.
QString safeText(const std::string& text)
{
    QString result;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            result += QLatin1Char(c);
        else
            result += QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
    return result;
}

// Writes "prefix.name: value" lines.
class Fields
{
public:
    Fields(QTextStream& out, QString prefix = {})
        : m_out(out)
        , m_prefix(std::move(prefix))
    {
    }

    template <typename Number>
    void number(const char* name, Number value)
    {
        // Q15.16 values need up to 10 significant digits.
        if constexpr (std::is_floating_point_v<Number>)
            line(name, QString::number(value, 'g', 10));
        else
            line(name, QString::number(value));
    }
    void flag(const char* name, bool value) { line(name, value ? QStringLiteral("1") : QStringLiteral("0")); }
    void text(const char* name, const std::string& value) { line(name, QLatin1Char('"') + safeText(value) + '"'); }
    void bytes(const char* name, const ByteVector& value) { line(name, hexText(value)); }
    void version(const char* name, unsigned major, unsigned minor) { line(name, QStringLiteral("%1.%2").arg(major).arg(minor)); }
    void time(const char* name, const TimeStamp& value)
    {
        line(name, QStringLiteral("%1s %2ms (%3)")
                       .arg(value.seconds)
                       .arg(value.milliseconds)
                       .arg(value.toDateTime().toString(Qt::ISODateWithMs)));
    }
    Fields item(const char* list, std::size_t index) const
    {
        return Fields(m_out, m_prefix + QLatin1String(list) + QStringLiteral("[%1].").arg(index));
    }
    Fields group(const char* name) const { return Fields(m_out, m_prefix + QLatin1String(name) + '.'); }

private:
    void line(const char* name, const QString& value) { m_out << m_prefix << name << ": " << value << "\n"; }

    QTextStream& m_out;
    QString m_prefix;
};

template <typename List, typename Print>
void each(Fields& f, const char* name, const List& list, Print print)
{
    f.number((std::string(name) + " count").c_str(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields item = f.item(name, i);
        print(item, list[i]);
    }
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

template <ChairTuning::TuningType T, ChairTuning::Command C>
void print(Fields& f, const ChairTuning::CommandResponse<T, C>& r)
{
    using namespace ChairTuning;
    f.text("tuningType", tuningTypeName(T));
    f.text("command", commandName(C));
    if constexpr (C == Start)
        f.text("startResult", startResultName(r.startResult));
    else if constexpr (C == AnnounceCapability)
        f.text("capability", capabilityName(r.capability));
}

template <ChairTuning::TuningType T>
void print(Fields& f, const ChairTuning::DataResponse<T, ChairTuning::Status>& r)
{
    using namespace ChairTuning;
    f.text("tuningType", tuningTypeName(T));
    const auto& d = r.data;
    if constexpr (T == GyroTuning) {
        f.text("state", gyroTuningStateName(d.state));
        f.number("rotationalOffsetX", d.rotationalOffsetX);
        f.number("rotationalOffsetY", d.rotationalOffsetY);
        f.number("currentTurnDemand", d.currentTurnDemand);
        f.number("turnDemandPerDps", d.turnDemandPerDps);
        f.number("timeRemaining", d.timeRemaining);
        f.number("currentDps", d.currentDps);
    } else if constexpr (T == SipAndPuff) {
        f.number("value", d.value);
        f.number("state", d.state);
    } else if constexpr (T == JoystickShaping) {
        f.number("state", d.state);
        f.number("firstValue", d.firstValue);
        f.number("secondValue", d.secondValue);
    } else {
        f.text("m1State", loadCompensationMotorStateName(d.m1State));
        f.text("m2State", loadCompensationMotorStateName(d.m2State));
        f.number("m1Progress", d.m1Progress);
        f.number("m2Progress", d.m2Progress);
        f.number("m1EstimatedResistance", d.m1EstimatedResistance);
        f.number("m2EstimatedResistance", d.m2EstimatedResistance);
    }
}

// What a decoder produced: a status and the lines of its fields, or no reply.
struct Outcome
{
    bool hasReply = false;
    int32_t status = 0;
};

template <typename Reply>
Outcome printed(const std::unique_ptr<Reply>& reply, QTextStream& out)
{
    if (!reply)
        return {};
    Fields fields(out);
    print(fields, *reply);
    return {true, reply->status};
}

template <typename Request>
Outcome decodeAs(const ByteVector& payload, const Request& request, QTextStream& out)
{
    return printed(decodeReply(payload, request), out);
}

template <typename Request>
Outcome decodeWithDefaultRequest(const ByteVector& payload, QTextStream& out)
{
    return decodeAs(payload, Request(), out);
}

// The second head byte of a tuning instance: its command or data item.
template <ChairTuning::TuningType T, ChairTuning::Command C>
constexpr int headItem(const ChairTuning::CommandRequest<T, C>&)
{
    return C;
}

template <ChairTuning::TuningType T, ChairTuning::Data D>
constexpr int headItem(const ChairTuning::DataRequest<T, D>&)
{
    return D;
}

// The tuning instance named by the payload's two head bytes; a pair that no
// instance has decodes as unusable.
template <typename... Kinds>
Outcome decodeTuning(const ByteVector& payload, QTextStream& out, std::tuple<Kinds...>*)
{
    Outcome outcome{true, RecvType::PayloadUnusable};
    const auto tryKind = [&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if (payload.size() < 2 || payload[0] != Kind::tuningType || payload[1] != headItem(kind))
            return false;
        outcome = decodeAs(payload, kind, out);
        return true;
    };
    if (!(tryKind(Kinds()) || ...))
        out << "no tuning instance answers with these head bytes\n";
    return outcome;
}

Outcome decodeVersionInfo(const ByteVector& payload, QTextStream& out)
{
    RequestVersionInfo request;
    if (payload.size() >= 2) {
        request.node = payload[0];
        request.infoType = payload[1];
    }
    return decodeAs(payload, request, out);
}

Outcome decodeBenchmark(const ByteVector& payload, QTextStream& out)
{
    return decodeAs(payload, BenchmarkRequest(uint32_t(payload.size()), 0), out);
}

using Decoder = std::function<Outcome(const ByteVector&, QTextStream&)>;

// Reply type -> its decoder. Later payload families add their rows here.
const std::vector<std::pair<uint8_t, Decoder>>& decoders()
{
    static const std::vector<std::pair<uint8_t, Decoder>> table = {
        {InterfaceVersion::Type, decodeWithDefaultRequest<ToolVersion>},
        {ReplyNodeId::Type, decodeWithDefaultRequest<RequestNodeId>},
        {ReplyVersionInfo::Type, decodeVersionInfo},
        {FUGWriteEnableReply::Type, decodeWithDefaultRequest<FUGWriteEnable>},
        {FUGWriteMemoryReply::Type, decodeWithDefaultRequest<FUGWriteMemory>},
        {FUGWriteCompleteReply::Type, decodeWithDefaultRequest<FUGWriteComplete>},
        {HeartbeatReply::Type, decodeWithDefaultRequest<Heartbeat>},
        {GenericStatusResponse::Type,
         [](const ByteVector& p, QTextStream& out) { return printed(GenericStatusResponse::decode(p), out); }},
        {ESUpload::Type, decodeWithDefaultRequest<ESUploadRequest>},
        {ELUpload::Type, decodeWithDefaultRequest<ELUploadRequest>},
        {ProgrammingStatus::Type,
         [](const ByteVector& p, QTextStream& out) { return printed(ProgrammingStatus::decode(p), out); }},
        {ReplyValidChairConfigs::Type, decodeWithDefaultRequest<RequestValidChairConfigs>},
        {ReplyChairConfigName::Type, decodeWithDefaultRequest<RequestChairConfigName>},
        {ReadTimeReply::Type, decodeWithDefaultRequest<ReadTime>},
        {ReadAccessCertificateReply::Type, decodeWithDefaultRequest<ReadAccessCertificate>},
        {0x3A,
         [](const ByteVector& p, QTextStream& out) {
             return decodeTuning(p, out, static_cast<ChairTuning::CommandRequestKinds*>(nullptr));
         }},
        {0x3C,
         [](const ByteVector& p, QTextStream& out) {
             return decodeTuning(p, out, static_cast<ChairTuning::DataRequestKinds*>(nullptr));
         }},
        {LDReplyStreams::Type, decodeWithDefaultRequest<LDRequestStreams>},
        {StatsRecorderReplyValues::Type, decodeWithDefaultRequest<StatsRecorderRequestValues>},
        {StatsRecorderReplyReset::Type, decodeWithDefaultRequest<StatsRecorderRequestReset>},
        {ReplyChairConfigCopyStatus::Type, decodeWithDefaultRequest<RequestChairConfigCopyStatus>},
        {ReplyUserFunctionStatus::Type, decodeWithDefaultRequest<RequestUserFunctionStatus>},
        {BenchmarkResponse::Type, decodeBenchmark},
    };
    return table;
}

const char* statusName(int32_t status)
{
    switch (status) {
    case RecvType::Decoded:
        return "Decoded";
    case RecvType::PayloadUnusable:
        return "PayloadUnusable";
    case RecvType::Refused:
        return "Refused";
    default:
        return "";
    }
}

ByteVector bytesArgument(const QString& text, const char* what)
{
    const QByteArray bytes = ToolArgs::hex(text, what);
    return ByteVector(bytes.begin(), bytes.end());
}

int run(const QStringList& args, QTextStream& out)
{
    const ByteVector type = bytesArgument(ToolArgs::at(args, 0, "reply type"), "reply type");
    if (type.size() != 1)
        throw ToolUsageError(QStringLiteral("reply type must be one byte: %1").arg(args.at(0)));
    // The payload may be one argument or several; none is the empty payload.
    const ByteVector payload = bytesArgument(args.mid(1).join(QLatin1Char(' ')), "payload");
    const auto& table = decoders();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == type[0]; });
    if (row == table.end())
        throw ToolUsageError(QStringLiteral("no reply of type %1 is decoded here").arg(hexText(type)));

    QString body;
    QTextStream fields(&body);
    const Outcome outcome = row->second(payload, fields);
    fields.flush();
    out << "type: " << hexText(type) << " " << messageKindName(type[0]) << "\n";
    if (!outcome.hasReply) {
        out << "status: none (the payload's length rule yields no reply)\n";
        return 1;
    }
    out << "status: " << outcome.status << " " << statusName(outcome.status) << "\n" << body;
    return outcome.status == RecvType::Decoded ? 0 : 1;
}

const ToolCommandRegistration registration({
    QStringLiteral("decode"),
    QStringLiteral("decode <reply type hex> [<payload hex>...]"),
    run,
});

} // namespace
