#include "comms/generators/ChairProgramReader.h"

#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/Messages.h"
#include "comms/messages/NodeRecordAdapters.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>

namespace KivoComms {

namespace {

constexpr uint32_t StoreLayoutId = 0x01000320;
constexpr int LinkCheckMs = 100;
// Keys below this programming version cannot read a program; 255 is none.
constexpr uint8_t ProgramReadVersion = 3;
constexpr uint8_t NoInterface = 255;

QByteArray bytesOf(const ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

QString layoutText(uint32_t raw)
{
    return QString::number(double(int32_t(raw)) / 65536.0, 'f', 1);
}

} // namespace

ChairProgramReader::ChairProgramReader(KivoWheelchairConnection& connection, Progress progress)
    : m_connection(connection)
    , m_progress(std::move(progress))
{
}

void ChairProgramReader::report(const QString& line) const
{
    if (m_progress)
        m_progress(line);
}

bool ChairProgramReader::fail(const QString& reason)
{
    m_failure = reason;
    return false;
}

std::shared_ptr<Kivo::System> ChairProgramReader::readSystem()
{
    m_failure.clear();
    const auto version = m_connection.sync_transaction<ToolVersion>();
    if (!isReplyOk(version)) {
        fail(QStringLiteral("the chair did not answer the handshake"));
        return nullptr;
    }
    report(QStringLiteral("interface: protocol %1, programming %2")
               .arg(int(version->protocolVersion))
               .arg(int(version->programming)));
    if (version->programming < ProgramReadVersion || version->programming == NoInterface) {
        fail(QStringLiteral("the key's programming interface (%1) is too old to read a program")
                 .arg(int(version->programming)));
        return nullptr;
    }
    const auto nodes = m_connection.sync_transaction<RequestNodeId>();
    if (!isReplyOk(nodes)) {
        fail(QStringLiteral("the chair did not answer the node list"));
        return nullptr;
    }
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    for (const NodeIdEntry& entry : nodes->entries) {
        const auto reply
            = m_connection.sync_transaction<RequestVersionInfo>(entry.nodeId, VersionInformation::NodeVersionInfo);
        if (!isReplyOk(reply) || !reply->nodeVersion) {
            fail(QStringLiteral("node %1 did not answer its version").arg(int(entry.nodeId)));
            return nullptr;
        }
        system->addNode(std::make_shared<Kivo::Node>(toNodeIdentity(entry), toAppVersions(*reply->nodeVersion)));
    }
    report(QStringLiteral("nodes: %1").arg(nodes->entries.size()));
    return system;
}

std::shared_ptr<Kivo::ParameterSet> ChairProgramReader::read()
{
    m_failure.clear();
    m_values = {};
    if (!readStoreInformation())
        return nullptr;
    std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(m_napiTable);
    if (!set) {
        fail(QStringLiteral("no parameter set can be made for the chair's NAPI table"));
        return nullptr;
    }
    if (!readValues())
        return nullptr;
    if (!set->populate(m_values.scalarRecords(), m_values.blobRecords(), m_directory, 0)) {
        fail(QStringLiteral("the chair's values do not make a complete program"));
        return nullptr;
    }
    report(QStringLiteral("set: %1 parameters").arg(set->parameters().size()));
    return set;
}

bool ChairProgramReader::readStoreInformation()
{
    const auto reply = m_connection.sync_transaction<ReadParamsV2>(
        std::vector<uint32_t>{Blobs::NapiTableData::ParameterId, StoreLayoutId, Blobs::CentralDirectory::ParameterId});
    if (!isReplyOk(reply) || !reply->failedObjects.empty() || !reply->failedNapiGroups.empty())
        return fail(QStringLiteral("the chair did not answer the store information read"));
    if (reply->blobs.empty() || reply->blobs.front().id != Blobs::NapiTableData::ParameterId)
        return fail(QStringLiteral("the chair's store holds no NAPI table"));

    m_napiTableBytes = bytesOf(reply->blobs.front().data);
    m_useDirectory = true;
    if (m_napiTableBytes.isEmpty()) {
        m_napiTable = Kivo::Napis::vosk1NapiTable();
        m_useDirectory = false;
    } else if (const std::optional<Blobs::NapiTableData> table = Blobs::NapiTableData::decode(m_napiTableBytes)) {
        m_napiTable = *table;
    } else {
        return fail(QStringLiteral("the chair's NAPI table does not decode"));
    }
    if (!Kivo::Napis::isKnownMarketReleaseTable(m_napiTable))
        return fail(QStringLiteral("the chair's NAPI table is of no known market release"));

    uint32_t layout = 0;
    const bool oneLayout = reply->scalars.size() == 1 && reply->scalars.front().id == StoreLayoutId;
    if (oneLayout)
        layout = reply->scalars.front().value;
    m_useDirectory = m_useDirectory && oneLayout && int32_t(layout) >= int32_t(DirectoryLayout);
    m_directoryBytes.clear();
    if (reply->blobs.size() == 2 && reply->blobs[1].id == Blobs::CentralDirectory::ParameterId)
        m_directoryBytes = bytesOf(reply->blobs[1].data);
    report(QStringLiteral("store: NAPI table of %1 vectors, layout %2, directory of %3 bytes")
               .arg(m_napiTable.vectors.size())
               .arg(oneLayout ? layoutText(layout) : QStringLiteral("unknown"))
               .arg(m_directoryBytes.size()));
    return true;
}

bool ChairProgramReader::readValues()
{
    std::unique_ptr<ParamsSearchV2Generator> generator;
    m_directory.clear();
    if (m_useDirectory && !m_directoryBytes.isEmpty()) {
        bool decoded = false;
        m_directory = Blobs::CentralDirectory::decode(reinterpret_cast<const uint8_t*>(m_directoryBytes.constData()),
                                                      std::size_t(m_directoryBytes.size()), &decoded);
        if (!decoded) {
            m_directory.clear();
            return fail(QStringLiteral("the chair's central directory does not decode"));
        }
        report(QStringLiteral("directory: %1 blobs, %2 ID objects, %3 value objects")
                   .arg(m_directory.blobs.size())
                   .arg(m_directory.idObjects.size())
                   .arg(m_directory.valueObjects.size()));
        generator = std::make_unique<ParamsSearchV2Generator>(m_directory);
    } else {
        QByteArray table = m_napiTableBytes;
        if (table.isEmpty())
            table = m_napiTable.encode();
        const std::vector<uint32_t> keys = KivoQDX::instance().parameterKeys(table);
        report(QStringLiteral("keys: %1 from the metadata").arg(keys.size()));
        generator = std::make_unique<ParamsSearchV2Generator>(keys);
    }

    auto transaction = std::make_shared<KivoTransaction>();
    transaction->setGenerator(std::move(generator));
    if (!runToEnd(transaction) || transaction->error() == KivoTransaction::LinkLost)
        return fail(QStringLiteral("the chair stopped answering during the parameter read"));
    const std::unique_ptr<PacketGenerator> back = transaction->takeGenerator();
    if (transaction->error() != KivoTransaction::NoError || !back)
        return fail(QStringLiteral("the parameter read failed (error %1)").arg(transaction->error()));
    m_values = static_cast<const ParamsSearchV2Generator&>(*back).results();
    report(QStringLiteral("read: %1 scalars, %2 blobs").arg(m_values.scalars.size()).arg(m_values.blobs.size()));
    return true;
}

bool ChairProgramReader::runToEnd(const std::shared_ptr<KivoTransaction>& transaction)
{
    QEventLoop loop;
    QTimer check;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!m_connection.isConnected() || elapsed.elapsed() > m_timeLimit.count())
            loop.quit();
    });
    check.start(LinkCheckMs);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    transaction->setOnFinished([&loop, finished](KivoTransaction&) {
        finished->store(true);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    m_connection.enqueue(transaction);
    if (!finished->load())
        loop.exec();
    transaction->setOnFinished({});
    // A read given up on is not run later.
    if (!finished->load())
        m_connection.dequeue(transaction);
    return finished->load();
}

} // namespace KivoComms
