// kivo-tool link: one synchronous request over a stream link to a chair (a simulated chair serving
// a Unix socket, "kivo-tool sim"), through the real connection, worker, time-outs and resends.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"

#include "comms/link/StreamConnection.h"
#include "comms/messages/Messages.h"

#include <functional>
#include <map>
#include <optional>

namespace {

using namespace KivoComms;

struct ReplySummary
{
    bool present = false;
    std::string kind;
    int32_t decodeStatus = 0;
    std::optional<int32_t> insteadCode; // a status reply that came instead
    std::optional<int32_t> statusCode;  // of an expected general status reply
};

template <typename Kind>
ReplySummary requestOf(KivoWheelchairConnection& connection)
{
    using Reply = typename Kind::Reply;
    ReplySummary summary;
    summary.kind = messageKindName(Reply::Type);
    const std::unique_ptr<Reply> reply = connection.template sync_transaction<Kind>();
    if (!reply)
        return summary;
    summary.present = true;
    summary.decodeStatus = reply->status;
    if (reply->gsr)
        summary.insteadCode = reply->gsr->statusCode;
    if constexpr (std::is_same_v<Reply, GenericStatusResponse>)
        summary.statusCode = reply->statusCode;
    return summary;
}

// Requests that need no arguments.
const std::map<QString, std::function<ReplySummary(KivoWheelchairConnection&)>>& requests()
{
    static const std::map<QString, std::function<ReplySummary(KivoWheelchairConnection&)>> table = {
        {QStringLiteral("ToolVersion"), &requestOf<ToolVersion>},
        {QStringLiteral("RequestNodeId"), &requestOf<RequestNodeId>},
        {QStringLiteral("Heartbeat"), &requestOf<Heartbeat>},
        {QStringLiteral("ReadTime"), &requestOf<ReadTime>},
        {QStringLiteral("ReadAccessCertificate"), &requestOf<ReadAccessCertificate>},
        {QStringLiteral("RequestValidChairConfigs"), &requestOf<RequestValidChairConfigs>},
        {QStringLiteral("ESUploadRequest"), &requestOf<ESUploadRequest>},
        {QStringLiteral("LDRequestStreams"), &requestOf<LDRequestStreams>},
        {QStringLiteral("LDStopSession"), &requestOf<LDStopSession>},
    };
    return table;
}

QString kindList()
{
    QStringList names;
    for (const auto& entry : requests())
        names << entry.first;
    return names.join(QStringLiteral(", "));
}

int request(const QStringList& args, QTextStream& out)
{
    QString socketPath;
    QString kind;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--socket"))
            socketPath = ToolArgs::at(args, ++i, "socket path");
        else if (kind.isEmpty())
            kind = args.at(i);
        else
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(i)));
    }
    if (socketPath.isEmpty())
        throw ToolUsageError(QStringLiteral("missing --socket <path>"));
    if (kind.isEmpty())
        throw ToolUsageError(QStringLiteral("missing request kind (one of %1)").arg(kindList()));
    const auto found = requests().find(kind);
    if (found == requests().end())
        throw ToolUsageError(QStringLiteral("unknown request kind: %1 (one of %2)").arg(kind, kindList()));

    const std::string path = socketPath.toStdString();
    auto connection = std::make_shared<StreamConnection>(std::weak_ptr<IncomingLinkBroker>(),
                                                         KivoWheelchair{"stream", path, 0, 0},
                                                         StreamConnection::unixSocketConnector(path));
    connection->startWorker();
    if (!connection->connect({}) || !connection->isConnected()) {
        throw ToolFailure(QStringLiteral("cannot connect to %1").arg(socketPath));
    }
    const ReplySummary reply = found->second(*connection);
    connection->disconnect();
    if (!reply.present) {
        throw ToolFailure(QStringLiteral("no reply came"));
    }
    out << "reply: " << QString::fromStdString(reply.kind) << "\n";
    out << "decode status: " << reply.decodeStatus << "\n";
    if (reply.insteadCode)
        out << "status reply instead, code: " << *reply.insteadCode << "\n";
    if (reply.statusCode)
        out << "status code: " << *reply.statusCode << "\n";
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString form = ToolArgs::at(args, 0, "form (request)");
    if (form == QLatin1String("request"))
        return request(args, out);
    throw ToolUsageError(QStringLiteral("unknown link form: %1").arg(form));
}

const char* const kHelp = R"help(One synchronous request over a stream link to a chair (a simulated chair
serving a Unix socket, "kivo-tool sim"), through the real connection, worker,
time-outs and resends.
  request --socket <path> <kind>   the reply's kind, decode status and status codes
Exit 1 when the socket cannot be reached or no reply came.
Example:
  kivo-tool sim --socket /tmp/chair.sock --seconds 60 &
  kivo-tool link request --socket /tmp/chair.sock Heartbeat
)help";

const ToolCommandRegistration registration({
    QStringLiteral("link"),
    QStringLiteral("link request --socket <path> <kind>"),
    &run,
    QString::fromUtf8(kHelp),
});

} // namespace
