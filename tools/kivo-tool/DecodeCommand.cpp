// kivo-tool decode: decodes one reply payload as the link's worker would.
// What each action does and takes is the group's help text (kHelp below).
#include "ReplyFields.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "comms/messages/MessageCatalogue.h"
#include "comms/messages/Messages.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <type_traits>

namespace {

using namespace KivoComms;
using ReplyFields::Fields;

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

template <ChairTuning::TuningType T, ChairTuning::DataId D>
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

// Reply type -> its decoder.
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
        {ReadParamsReply::Type, decodeWithDefaultRequest<ReadParams>},
        {WriteParamsReply::Type, decodeWithDefaultRequest<WriteParams>},
        {ParameterSearchReply::Type, decodeWithDefaultRequest<ParameterSearchStart>},
        {ReadParamsReplyV2::Type, decodeWithDefaultRequest<ReadParamsV2>},
        {QvkReadRegistersResponse::Type, decodeWithDefaultRequest<QvkReadRegistersRequest>},
        {QvkWriteRegistersResponse::Type, decodeWithDefaultRequest<QvkWriteRegistersRequest>},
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

int run(const QStringList& args, QTextStream& out)
{
    const ByteVector type = ToolArgs::hexBytes(ToolArgs::at(args, 0, "reply type"), "reply type");
    if (type.size() != 1)
        throw ToolUsageError(QStringLiteral("reply type must be one byte: %1").arg(args.at(0)));
    // The payload may be one argument or several; none is the empty payload.
    const ByteVector payload = ToolArgs::hexBytes(args.mid(1).join(QLatin1Char(' ')), "payload");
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
        out.flush();
        ToolConsole::printError(QStringLiteral("decode"), QStringLiteral("no reply: the payload's length rule yields none"));
        return 1;
    }
    out << "status: " << outcome.status << " " << statusName(outcome.status) << "\n" << body;
    if (outcome.status == RecvType::Decoded)
        return 0;
    out.flush();
    ToolConsole::printError(QStringLiteral("decode"),
                            QStringLiteral("the reply does not decode: %1").arg(QLatin1String(statusName(outcome.status))));
    return 1;
}

const char* const kHelp = R"help(Decodes one reply payload as the link's worker would.
  <reply type hex> [<payload hex>...]
      prints the reply kind, the decode status, then one "field: value" line per
      decoded field (list items as "name[i].field"). Exit 0 when the reply
      decoded, 1 when it did not or the payload gives no reply.
Replies whose decoding depends on the request take it from the payload: version
information the node and type of bytes 0 and 1, the tuning responses their
instance from bytes 0 and 1, the benchmark the payload's own size. The bulk
reads (0x56, 0x61) decode through the in-memory SQL engine as the worker's do.
Texts are printed with non-printable bytes as \xNN; certificate bytes never.
Example:
  kivo-tool decode 3F 00 00 00 01 00 01 10 00 05 FF FF 80 00
)help";

const ToolCommandRegistration registration({
    QStringLiteral("decode"),
    QStringLiteral("decode <reply type hex> [<payload hex>...]"),
    run,
    QString::fromUtf8(kHelp),
    [] {
        QStringList lines{QStringLiteral("The reply types decoded here:")};
        for (const auto& [type, decoder] : decoders())
            lines << QStringLiteral("  %1 %2")
                         .arg(QString::number(type, 16).rightJustified(2, QLatin1Char('0')).toUpper(),
                              QLatin1String(messageKindName(type)));
        return lines.join(QLatin1Char('\n'));
    },
});

} // namespace
