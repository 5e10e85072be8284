/*
 * Brings a chair's parameter store to the state of a set by planning the difference and sending it
 * step by step. m_steps pairs an action, which adds one request or reports that it is done, with a
 * check for the reply to that request. doNextPacket runs the current step's check, then its
 * actions until one sends something. The first step gets the chair's directory if needed and calls
 * setup, which builds the plan and the lists that the later steps walk with m_position. The steps
 * therefore depend on their order: directory, origin stamp, clearing, removals, ids, then values.
 */
#include "comms/generators/WriteParamsGeneratorV3.h"

#include "comms/generators/StoreIds.h"
#include "comms/generators/WriteStamp.h"
#include "comms/link/Connection.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "comms/messages/ProgrammingStatus.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace KivoComms {

namespace {

const char* const setupName = "KivoComms::WriteParamsGeneratorV3::setup";
const char* const reportName = "KivoComms::WriteParamsGeneratorV3::logActionReport";

using Kivo::PId;

constexpr uint8_t ChairPrefix = 1;
constexpr uint8_t ReadOneBlob = 0x01;
constexpr uint8_t NoSecondStatus = 0x00;
// The two statuses here are accepted next to 0 because the chair is already in the wanted state:
// an object to remove is absent, or an id object to add is present.
constexpr uint8_t MissingObject = 0x34;
constexpr uint8_t ExistingIdObject = 0x30;
constexpr uint8_t StoreFullStatus = 0x36;
constexpr uint64_t MaxSixteenBits = std::numeric_limits<uint16_t>::max();
constexpr uint32_t MaxByte = std::numeric_limits<uint8_t>::max();
const DataFlowControl WriteFlowControl = DataFlowControl(1);

constexpr uint32_t ChairWideIdObjectCode = 0x01010000;
constexpr uint32_t PerFunctionIdObjectCode = 0x01020000;
constexpr uint32_t ValueObjectCode = 0x01030000;

// Base ids the action report does not count as the set's parameters: the
// store layout scalars and the store's own bookkeeping blobs.
constexpr uint32_t unreportedBaseIds[] = {800, 801, 802, 0x800006, 0x80002F, 0x800030};

// Packs the object's kind, NAPI name and version into one id. A PerFunction object with name 5 and
// version 1 becomes 0x01020501. The name is cut to one byte, so refusesToWrite must reject wider
// names first: 0x105 would address name 5.
uint32_t idObjectWireId(const Blobs::IdObject& object)
{
    const uint32_t code = object.kind == Blobs::IdObject::PerFunction ? PerFunctionIdObjectCode : ChairWideIdObjectCode;
    return code | (uint32_t(object.napi.name) & MaxByte) << 8 | object.napi.version;
}

// Same layout with the function in the low byte: name 5 and function 2 give 0x01030502.
uint32_t valueObjectWireId(const Blobs::ValueObject& object)
{
    return ValueObjectCode | (uint32_t(object.napiName) & MaxByte) << 8 | object.function;
}

ByteVector bytesOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

QString pidText(const PId& id)
{
    return QStringLiteral("%1:%2, ").arg(id.prefix()).arg(id.baseId());
}

} // namespace

// Copies what it needs from the set and keeps no pointer to it, only m_hasSet; without a set,
// doNextPacket fails. The table order is the order on the wire: the origin stamp is read before
// the clearing can erase it, and ids are added before the values that use them.
WriteParamsGeneratorV3::WriteParamsGeneratorV3(std::shared_ptr<Kivo::Connection> connection,
                                               std::shared_ptr<Kivo::ParameterSet> set, const WriteOptions& options)
    : m_steps{
        {&WriteParamsGeneratorV3::readDirectory, &WriteParamsGeneratorV3::checkDirectory},
        {&WriteParamsGeneratorV3::readOriginStamp, &WriteParamsGeneratorV3::checkOriginStamp},
        {&WriteParamsGeneratorV3::clearStore, &WriteParamsGeneratorV3::checkClearing},
        {&WriteParamsGeneratorV3::removeBlob, &WriteParamsGeneratorV3::checkRemoval},
        {&WriteParamsGeneratorV3::removeValueObject, &WriteParamsGeneratorV3::checkRemoval},
        {&WriteParamsGeneratorV3::removeIdObject, &WriteParamsGeneratorV3::checkRemoval},
        {&WriteParamsGeneratorV3::addIds, &WriteParamsGeneratorV3::checkIdAdding},
        {&WriteParamsGeneratorV3::writeScalars, &WriteParamsGeneratorV3::checkWrite},
        {&WriteParamsGeneratorV3::writeBlobs, &WriteParamsGeneratorV3::checkWrite},
        {&WriteParamsGeneratorV3::writeMandatoryBlobs, &WriteParamsGeneratorV3::checkWrite},
    }
    , m_hasSet(set != nullptr)
    , m_connection(std::move(connection))
    , m_options(options)
    , m_planner([](const Blobs::CentralDirectory& present, const Blobs::CentralDirectory& wanted) {
        return Kivo::planWriteV3(present, wanted);
    })
{
    // Everything the run sends is taken from the set here, on the set's
    // thread: what was checked before the write began is what the chair
    // gets, whatever the set does while the transaction runs.
    if (set) {
        std::lock_guard<std::recursive_mutex> lock(set->mutex());
        m_wanted = Kivo::collectStoreObjects(set->store());
        // On a full write the known directory is not taken over, so the plan does not count on
        // objects that the clearing removes.
        if (!m_options.fullWrite)
            m_present = set->centralDirectory();
        m_candidates = Kivo::takeWriteV3Candidates(set->parameters());
        m_napiTable = set->napiTable();
        // The two optional values stay unset when the set lacks the parameter. mandatoryDue treats
        // that as a reason to write the blob.
        if (const auto stamp = set->findParameter(PId(WriteStampBaseId, ChairPrefix, false)))
            m_setWriteStamp = stamp->blobValue();
        if (const auto tool = set->findParameter(PId(ToolIdBaseId, ChairPrefix, false)))
            m_setToolId = bytesOf(tool->blobValue());
        // This count is used only in the action report and has no effect on what is sent.
        for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters()) {
            const PId id = parameter->pid();
            if (!id.isVirtual()
                && std::find(std::begin(unreportedBaseIds), std::end(unreportedBaseIds), id.baseId())
                       == std::end(unreportedBaseIds))
                ++m_reportedParameters;
        }
    }
    // Keeping the chair's stamp means reading it first, which only a full
    // write does.
    if (!m_options.fullWrite)
        m_options.keepOriginStamp = false;
}

const std::vector<uint32_t>& WriteParamsGeneratorV3::mandatoryBlobIds() const
{
    return m_mandatoryIds;
}

// One turn of the write. m_currentStep moves on only when an action returns Done, so a reply is
// checked by the step that sent its request. Steps with nothing to send are passed in the same
// call, and true with nothing added means that the steps are finished.
bool WriteParamsGeneratorV3::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served)
        return false;
    const int error = served->error();
    if (error != KivoTransaction::NoError || !m_hasSet) {
        // A full store keeps its own error code, so the caller can tell it from other failures; a
        // missing set ends as RunFailed.
        fail(error == KivoTransaction::StoreFull ? KivoTransaction::StoreFull : KivoTransaction::RunFailed);
        return false;
    }
    const std::size_t replies = served->replyCount();
    if (replies > 0) {
        ++m_repliesHandled;
        if (m_currentStep >= m_steps.size())
            return false;
        // The count of replies is turned into the index of the newest one; earlier replies were
        // checked on earlier calls.
        if (!(this->*m_steps[m_currentStep].check)(replies - 1))
            return false;
    }
    while (m_currentStep < m_steps.size()) {
        switch ((this->*m_steps[m_currentStep].action)()) {
        case StepResult::Sent:
            return true;
        case StepResult::Refused:
            fail(KivoTransaction::RunFailed);
            return false;
        case StepResult::Done:
            break;
        }
        // m_position belongs to the step that is running. Without this reset the next step would
        // begin partway through its own list and leave out entries.
        m_position = 0;
        ++m_currentStep;
    }
    return true;
}

// Gives 0 until setup has counted the packets. After that, 3 replies of 12 packets give 25; the
// fraction is cut off.
int WriteParamsGeneratorV3::progress() const
{
    if (m_totalPacketCount == 0)
        return 0;
    return static_cast<int>(double(m_repliesHandled) / double(m_totalPacketCount) * 100.0);
}

// Decides which of the four bookkeeping blobs this write sends. The NAPI table and the write stamp
// fall to the default and are always due, so the list of mandatory blobs is never empty. It reads
// fullWrite, which checkDirectory may turn on, so it must run after the directory reply.
bool WriteParamsGeneratorV3::mandatoryDue(uint32_t baseId) const
{
    switch (baseId) {
    case OriginStampBaseId: {
        // A set that was never written gets its origin stamp with its first write.
        if (m_options.fullWrite || m_options.renewOriginStamp)
            return true;
        if (!m_setWriteStamp)
            return true;
        QDateTime written;
        fromPackedTimestamp(written, *m_setWriteStamp);
        return !written.isValid();
    }
    case ToolIdBaseId:
        // Outside a full write the identifier is sent only if it differs from the one in the set,
        // or if the set has none.
        return m_options.fullWrite || !m_setToolId || *m_setToolId != toolIdentifier();
    default:
        return true;
    }
}

// Returns empty bytes when there is no core. The text is not shortened here; writeMandatoryBlobs
// tests its length.
ByteVector WriteParamsGeneratorV3::toolIdentifier() const
{
    const KivoCoreAPI* core = kivoCoreApi();
    return core ? bytesOf(core->applicationIdentifier().toUtf8()) : ByteVector();
}

// Builds everything the later steps send, once the chair's directory is known or given up on. The
// values are chosen after the plan because the choice takes the plan as input. Returns false when
// the write must not start, and at that point nothing in the store has been changed.
bool WriteParamsGeneratorV3::setup()
{
    m_mandatoryIds.clear();
    // This is also the sending order, with the tool identifier last when it is due.
    for (uint32_t base : {NapiTableBaseId, WriteStampBaseId, OriginStampBaseId, ToolIdBaseId})
        if (mandatoryDue(base))
            m_mandatoryIds.push_back(PId::fullId(base, ChairPrefix));

    m_plan = m_planner(m_present, m_wanted);
    Kivo::WriteV3Values values = Kivo::chooseWriteV3Values(m_candidates, m_plan, m_present);
    m_scalarChunks = std::move(values.scalars);
    m_blobs.clear();
    for (Kivo::BlobParameterValue& blob : values.blobs)
        m_blobs.emplace_back(blob.pid.fullId(), std::move(blob.value));

    // Scalars are counted singly here, not by chunk. Chunks of 10 and 4 values, 3 blobs and 2
    // mandatory blobs make 19 parameters, while the same values take only 7 packets.
    uint64_t pairs = 0;
    for (const Kivo::WriteV3ScalarGroup& chunk : m_scalarChunks)
        pairs += chunk.values.size();
    m_totalPacketCount = m_scalarChunks.size() + m_blobs.size() + m_mandatoryIds.size() + m_plan.actionCount() + 1
        + (m_options.keepOriginStamp ? 1 : 0);
    // This number goes on the wire as the total of the first packet. The packet count above serves
    // progress and the log only.
    m_numberOfParameters = pairs + m_blobs.size() + m_mandatoryIds.size();

    qCDebug(logTransport()).noquote() << kivoTag(setupName, 145)
                                      << QStringLiteral("totalPacketCount: %1").arg(m_totalPacketCount);
    qCDebug(logTransport()).noquote() << kivoTag(setupName, 146)
                                      << QStringLiteral("numberOfParameters: %1").arg(m_numberOfParameters);
    qCDebug(logTransport()).noquote() << kivoTag(setupName, 147)
                                      << QStringLiteral("adjustments: %1").arg(m_plan.actionCount());
    qCDebug(logTransport()).noquote() << kivoTag(setupName, 148)
                                      << QStringLiteral("scalars: %1").arg(m_scalarChunks.size());
    qCDebug(logTransport()).noquote() << kivoTag(setupName, 149) << QStringLiteral("blobs: %1").arg(m_blobs.size());
    qCDebug(logTransport()).noquote() << kivoTag(setupName, 150)
                                      << QStringLiteral("mandatory blobs: %1").arg(m_mandatoryIds.size());
    logActionReport();
    return !refusesToWrite();
}

// Looks for the first reason not to write and logs it. It runs after all lists are built and
// before any request that changes the store, so a refused write leaves the chair as it was.
bool WriteParamsGeneratorV3::refusesToWrite()
{
    // A count or length past its 16-bit field would wrap while every byte is
    // still sent, and a NAPI name past its byte would address another object:
    // either would corrupt the chair's store.
    QString reason;
    // Names from four places are tested, since each ends up in a wire id or a request: the scalar
    // chunks, both removal lists and the ids to add.
    const auto wideName = [](uint32_t name) { return name > MaxByte; };
    if (m_numberOfParameters > MaxSixteenBits)
        reason = QStringLiteral("%1 parameters do not fit the 16-bit count").arg(m_numberOfParameters);
    else if (std::any_of(m_blobs.begin(), m_blobs.end(), [](const Blob& b) { return b.second.size() > MaxSixteenBits; }))
        reason = QStringLiteral("a blob is longer than its 16-bit length field");
    else if (!m_napiTable.writableBytes())
        reason = QStringLiteral("the NAPI table cannot be written");
    else if (std::any_of(m_scalarChunks.begin(), m_scalarChunks.end(),
                         [&](const Kivo::WriteV3ScalarGroup& c) { return wideName(uint32_t(c.group)); })
             || std::any_of(m_plan.valueToRemove.begin(), m_plan.valueToRemove.end(),
                            [&](const Blobs::ValueObject& v) { return wideName(uint32_t(v.napiName)); })
             || std::any_of(m_plan.idsToRemove.begin(), m_plan.idsToRemove.end(),
                            [&](const Blobs::IdObject& o) { return wideName(uint32_t(o.napi.name)); })
             || std::any_of(m_plan.idsToAdd.begin(), m_plan.idsToAdd.end(),
                            [&](const Kivo::WriteV3IdGroup& g) { return wideName(uint32_t(g.napi.name)); }))
        reason = QStringLiteral("a NAPI name does not fit its byte");
    if (reason.isEmpty())
        return false;
    qCWarning(logTransport()).noquote() << kivoTag(setupName, 151) << "refusing the write:" << reason;
    return true;
}

void WriteParamsGeneratorV3::logActionReport() const
{
    // The text below names every parameter to be sent, so it is built only when the category is
    // on.
    if (!logWriteParamsGenerator().isDebugEnabled())
        return;
    qCDebug(logWriteParamsGenerator()).noquote()
        << kivoTag(reportName, 176) << QStringLiteral("total parameters in the set: %1").arg(m_reportedParameters);
    qCDebug(logWriteParamsGenerator()).noquote() << kivoTag(reportName, 177) << m_plan.report();

    QString text = QStringLiteral("scalars: ");
    for (const Kivo::WriteV3ScalarGroup& chunk : m_scalarChunks) {
        text += QStringLiteral("group: %1%2:").arg(chunk.group).arg(chunk.kind);
        for (const Kivo::ScalarParameterValue& value : chunk.values)
            text += pidText(value.pid);
    }
    text += QStringLiteral("\nblobs: ");
    for (const Blob& blob : m_blobs)
        text += pidText(PId::fromFullId(blob.first, false));
    text += QStringLiteral("\nmandatory blobs: ");
    for (uint32_t id : m_mandatoryIds)
        text += pidText(PId::fromFullId(id, false));
    qCDebug(logWriteParamsGenerator()).noquote() << kivoTag(reportName, 202) << text;
}

// Steps.

WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::readDirectory()
{
    // Asked once: a valid directory that lists nothing is planned against
    // as it is, never read again.
    if (m_present.isEmpty() && !m_options.fullWrite && !m_directoryAsked) {
        m_directoryAsked = true;
        addRequest(std::make_unique<ReadParams>(ReadOneBlob, std::vector<uint32_t>{StoreIds::CentralDirectoryId}));
        return StepResult::Sent;
    }
    return setup() ? StepResult::Done : StepResult::Refused;
}

// The position acts as a sent flag: the step reads the stamp at 0 and is done at 1. The read comes
// before clearStore because the stamp would be gone afterwards.
WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::readOriginStamp()
{
    const uint32_t origin = PId::fullId(OriginStampBaseId, ChairPrefix);
    if (m_position == 0 && m_options.keepOriginStamp
        && std::find(m_mandatoryIds.begin(), m_mandatoryIds.end(), origin) != m_mandatoryIds.end()) {
        ++m_position;
        addRequest(std::make_unique<ReadParams>(ReadOneBlob, std::vector<uint32_t>{origin}));
        return StepResult::Sent;
    }
    return StepResult::Done;
}

// Tests fullWrite when the step runs, not at construction, so a directory that could not be read
// leads to a clearing as well.
WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::clearStore()
{
    if (m_position == 0 && m_options.fullWrite) {
        ++m_position;
        addRequest(std::make_unique<ClearParamStore>());
        return StepResult::Sent;
    }
    return StepResult::Done;
}

// Shared end of the three removal steps. It moves m_position on, so callers must take their entry
// with the old position, as they do in the argument.
WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::removeObject(uint32_t wireId)
{
    auto request = std::make_unique<RemoveParamObject>();
    request->id = wireId;
    ++m_position;
    addRequest(std::move(request));
    return StepResult::Sent;
}

// The entries are sent as they stand in the plan; the value and id objects are packed into wire
// ids first.
WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::removeBlob()
{
    if (m_position >= m_plan.blobsToRemove.size())
        return StepResult::Done;
    return removeObject(m_plan.blobsToRemove[m_position]);
}

WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::removeValueObject()
{
    if (m_position >= m_plan.valueToRemove.size())
        return StepResult::Done;
    return removeObject(valueObjectWireId(m_plan.valueToRemove[m_position]));
}

WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::removeIdObject()
{
    if (m_position >= m_plan.idsToRemove.size())
        return StepResult::Done;
    return removeObject(idObjectWireId(m_plan.idsToRemove[m_position]));
}

// Sends one request for each group that has ids. The loop is needed because an empty group adds no
// request, and returning Sent for it would leave the write waiting for a reply.
WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::addIds()
{
    while (m_position < m_plan.idsToAdd.size()) {
        const Kivo::WriteV3IdGroup& group = m_plan.idsToAdd[m_position++];
        // A zero marks the end of a group's ids, so a zero in front means there is nothing to add.
        if (group.ids.front() == 0)
            continue;
        auto request = std::make_unique<AddV3ParamIDs>();
        request->objectId = uint32_t(group.napi.name);
        request->prefix = group.napi.version;
        // The kind is sent one lower than the group holds it: kind 1 goes out as 0. writeScalars
        // does the same with the chunk's kind.
        request->kind = static_cast<uint8_t>(group.kind - 1);
        for (uint32_t id : group.ids) {
            if (id == 0)
                break;
            request->ids.push_back(id);
        }
        addRequest(std::move(request));
        return StepResult::Sent;
    }
    return StepResult::Done;
}

// Hands out the first-packet flag and the total once, to whichever write step sends first. With no
// scalars the first blob gets them, and with no blobs either, the first mandatory blob. Later
// calls give no flag and a total of 0. refusesToWrite has limited the count to 16 bits, so the
// cast loses nothing.
uint8_t WriteParamsGeneratorV3::firstPacketFlags(uint16_t& total)
{
    total = 0;
    if (!m_firstPacketPending)
        return 0;
    m_firstPacketPending = false;
    total = static_cast<uint16_t>(m_numberOfParameters);
    return WriteFirstPacket;
}

// One chunk makes one packet, and the whole packet carries a single NAPI name and type, so values
// of different chunks cannot be merged.
WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::writeScalars()
{
    if (m_position >= m_scalarChunks.size())
        return StepResult::Done;
    const Kivo::WriteV3ScalarGroup& chunk = m_scalarChunks[m_position++];
    std::vector<ScalarParameter> pairs;
    pairs.reserve(chunk.values.size());
    for (const Kivo::ScalarParameterValue& value : chunk.values)
        pairs.push_back(ScalarParameter{value.pid.fullId(), static_cast<uint32_t>(value.value)});
    uint16_t total = 0;
    // This call also fills total, so it must come before the request is built from it.
    const uint8_t flags = WriteNapiFields | firstPacketFlags(total);
    auto request = std::make_unique<WriteParamsV2>(total, WriteFlowControl, 0, flags, std::move(pairs), 0,
                                                   GyroStateNotSet);
    request->napiName = static_cast<uint8_t>(chunk.group);
    request->paramType = static_cast<uint8_t>(chunk.kind - 1);
    addRequest(std::move(request));
    return StepResult::Sent;
}

// Used by both blob steps. The constructor for blobs takes no total, so it is set on the request
// afterwards; otherwise a write that starts with a blob would not announce its count.
void WriteParamsGeneratorV3::addBlobPacket(uint32_t fullId, ByteVector bytes, uint8_t flags)
{
    uint16_t total = 0;
    flags |= WriteBlob | firstPacketFlags(total);
    auto request = std::make_unique<WriteParamsV2>(WriteFlowControl, 0, flags, fullId, std::move(bytes));
    request->totalParams = total;
    addRequest(std::move(request));
}

WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::writeBlobs()
{
    if (m_position >= m_blobs.size())
        return StepResult::Done;
    const Blob& blob = m_blobs[m_position++];
    // The bytes are copied, so m_blobs stays intact after sending.
    addBlobPacket(blob.first, blob.second, 0);
    return StepResult::Sent;
}

// Gives the bytes of one mandatory blob as its packet is built, so new stamps are made near the
// end of the write.
ByteVector WriteParamsGeneratorV3::mandatoryValue(uint32_t baseId) const
{
    switch (baseId) {
    case NapiTableBaseId:
        // The empty fallback is not expected here, since refusesToWrite has already turned down a
        // table without writable bytes.
        return bytesOf(m_napiTable.writableBytes().value_or(QByteArray()));
    case OriginStampBaseId:
        // fromPackedTimestamp reads any non-empty stamp as a valid time.
        if (!m_keptOriginStamp.empty())
            return m_keptOriginStamp;
        return makeWriteStamp(m_connection.get());
    case ToolIdBaseId:
        return toolIdentifier();
    default:
        return makeWriteStamp(m_connection.get());
    }
}

WriteParamsGeneratorV3::StepResult WriteParamsGeneratorV3::writeMandatoryBlobs()
{
    if (m_position >= m_mandatoryIds.size())
        return StepResult::Done;
    const uint32_t id = m_mandatoryIds[m_position++];
    ByteVector value = mandatoryValue(id & StoreIds::BaseIdMask);
    // The tool identifier and the stamps are not in m_blobs, so the length test in refusesToWrite
    // does not cover them.
    if (value.size() > MaxSixteenBits) {
        qCWarning(logTransport()).noquote() << kivoTag(setupName, 151) << "refusing the write: the blob"
                                            << QString::number(id, 16) << "is longer than its 16-bit length field";
        return StepResult::Refused;
    }
    // The position has already moved on, so with 3 ids it equals the size while the third is being
    // sent, and that packet gets the last-packet flag. Since the list always has entries, every
    // write that gets this far is closed by it.
    addBlobPacket(id, std::move(value), m_position == m_mandatoryIds.size() ? WriteLastPacket : 0);
    return StepResult::Sent;
}

// Reply checks.

bool WriteParamsGeneratorV3::lastRequestIs(std::size_t index, uint8_t type) const
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    const Packet* packet = served ? served->replyAt(index) : nullptr;
    return packet && packet->request && packet->request->type == type;
}

// Only a reply to the wrong request ends the write here. If the read fails or does not decode, the
// write turns into a full one.
bool WriteParamsGeneratorV3::checkDirectory(std::size_t index)
{
    if (!lastRequestIs(index, ReadParams::Type)) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    const std::unique_ptr<ReadParamsReply> reply = transaction()->takeReply<ReadParamsReply>(uint32_t(index));
    bool decoded = false;
    if (isReplyOk(reply) && reply->blobReply && reply->blobStatus == 0
        && reply->blobId == StoreIds::CentralDirectoryId) {
        Blobs::CentralDirectory directory = Blobs::CentralDirectory::decode(reply->blobData, &decoded);
        if (decoded)
            m_present = std::move(directory);
    }
    if (!decoded) {
        // An unknown store is rebuilt from nothing.
        m_present.clear();
        // clearStore and mandatoryDue see this change because they run later. keepOriginStamp was
        // already turned off by the constructor in this case, so the rebuilt store gets a new
        // origin stamp.
        m_options.fullWrite = true;
    }
    return true;
}

// A stamp that cannot be read does not stop the write. m_keptOriginStamp stays empty, and
// mandatoryValue then makes a new stamp.
bool WriteParamsGeneratorV3::checkOriginStamp(std::size_t index)
{
    if (!lastRequestIs(index, ReadParams::Type)) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    const std::unique_ptr<ReadParamsReply> reply = transaction()->takeReply<ReadParamsReply>(uint32_t(index));
    if (isReplyOk(reply) && reply->blobReply && reply->blobStatus == 0)
        m_keptOriginStamp = reply->blobData;
    return true;
}

// Common check for the requests that change the store's layout. Status 0 passes, and so does
// alsoAccepted; a step with no second good status passes 0 for it, which adds nothing. A full
// store is tested first so that it gets its own error.
bool WriteParamsGeneratorV3::checkProgrammingStatus(std::size_t index, uint8_t requestType, uint8_t alsoAccepted)
{
    if (!lastRequestIs(index, requestType)) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    const std::unique_ptr<ProgrammingStatus> reply = transaction()->takeReply<ProgrammingStatus>(uint32_t(index));
    if (!isReplyOk(reply)) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    const uint8_t status = reply->programmingStatus;
    if (status == StoreFullStatus) {
        fail(KivoTransaction::StoreFull);
        return false;
    }
    if (status != 0 && status != alsoAccepted) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    return true;
}

bool WriteParamsGeneratorV3::checkClearing(std::size_t index)
{
    return checkProgrammingStatus(index, ClearParamStore::Type, NoSecondStatus);
}

// Serves all three removal steps, which send the same request type. Removing something the chair
// no longer has counts as done.
bool WriteParamsGeneratorV3::checkRemoval(std::size_t index)
{
    return checkProgrammingStatus(index, RemoveParamObject::Type, MissingObject);
}

bool WriteParamsGeneratorV3::checkIdAdding(std::size_t index)
{
    return checkProgrammingStatus(index, AddV3ParamIDs::Type, ExistingIdObject);
}

// Serves the scalar, blob and mandatory blob steps, which all send WriteParamsV2. Only status 0
// lets the next packet go; the chair's count of processed items is not looked at.
bool WriteParamsGeneratorV3::checkWrite(std::size_t index)
{
    if (!lastRequestIs(index, WriteParamsV2::Type))
        return false;
    const std::unique_ptr<WriteParamsReply> reply = transaction()->takeReply<WriteParamsReply>(uint32_t(index));
    if (!isReplyOk(reply))
        return false;
    if (reply->statusCode == StoreFullStatus) {
        fail(KivoTransaction::StoreFull);
        return false;
    }
    return reply->statusCode == 0;
}

} // namespace KivoComms
