/*
 * Sends a parameter set to a chair as a chain of single requests. The constructor copies the set's
 * ids and values into lists, and packets are built from those copies. doNextPacket judges the
 * reply to the last request and then lets runPhases add the next one, so m_phase and the counters
 * hold the position between calls. The counters move when a packet is added, not when it is
 * answered. m_lastSent and m_lastCount describe that packet, so that its reply can be reported to
 * the set or its items taken back and sent again.
 */
#include "comms/generators/WriteParamsGenerator.h"

#include "comms/generators/WriteStamp.h"
#include "comms/generators/WriteVersionRule.h"
#include "comms/link/Connection.h"
#include "comms/messages/ProgrammingStatus.h"
#include "comms/messages/TimeStamp.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace KivoComms {

namespace {

const char* const generatorName = "KivoComms::WriteParamsGenerator::WriteParamsGenerator";
const char* const nextPacketName = "KivoComms::WriteParamsGenerator::doNextPacket";

constexpr uint8_t ChairPrefix = 1;
constexpr uint8_t ReadOneBlob = 0x01;
constexpr uint8_t WriteAccepted = 0x00;
// On a scalar or blob packet this status can move the connection to WriteParamsV2; other non-zero
// statuses end the write.
constexpr uint8_t WriteV2Only = 0x50;
constexpr uint32_t MaxSixteenBits = std::numeric_limits<uint16_t>::max();
const DataFlowControl WriteFlowControl = DataFlowControl(1);

ByteVector bytesOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

// The identifier cut to its first units, never through a surrogate pair.
ByteVector toolIdBytes(QString text, int maxUnits)
{
    // The limit counts UTF-16 units, not bytes, so the result can be longer than maxUnits: 56
    // units of a three-byte character give 168 bytes.
    if (text.size() > maxUnits) {
        text.truncate(maxUnits);
        // If a pair sits at units 55 and 56, counted from 0, a cut to 56 units leaves its high
        // half at the end. That half is dropped too, and 55 units remain.
        if (!text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
            text.chop(1);
    }
    return bytesOf(text.toUtf8());
}

} // namespace

// The set must be complete before this runs, because values changed later are not seen. A null set
// leaves the value lists empty, and doNextPacket then has nothing to send.
WriteParamsGenerator::WriteParamsGenerator(std::shared_ptr<Kivo::Connection> connection,
                                           std::shared_ptr<Kivo::ParameterSet> set, const WriteOptions& options)
    : m_connection(std::move(connection))
    , m_set(std::move(set))
    , m_options(options)
{
    // Without a full write the stamp is read even when keepOriginStamp is off, because
    // takeOriginStamp has to learn whether the store already holds a valid one. renewOriginStamp
    // overrides both, since the old bytes are then not used.
    m_readStampFirst = (!m_options.fullWrite || m_options.keepOriginStamp) && !m_options.renewOriginStamp;
    if (m_set) {
        const Blobs::NapiTableData table = m_set->napiTable();
        m_napiTableNeeded = table != Kivo::Napis::vosk1NapiTable();
        // The table goes into m_blobs ahead of the parameters, which makes it the first blob sent.
        // A table that yields no bytes is only noted here; refusesBeforeSending acts on the note.
        if (m_options.fullWrite && m_napiTableNeeded) {
            if (const std::optional<QByteArray> encoded = table.writableBytes())
                m_blobs.emplace_back(Kivo::PId(NapiTableBaseId, ChairPrefix, false), bytesOf(*encoded));
            else
                m_napiTableUnwritable = true;
        }
        std::lock_guard<std::recursive_mutex> lock(m_set->mutex());
        for (const std::shared_ptr<Kivo::Parameter>& parameter : m_set->parameters()) {
            const Kivo::PId id = parameter->pid();
            if (id.isVirtual())
                continue;
            // The id is recorded before the test below, so the tool identifier and the two stamps
            // still get their ids added on a full write. Their values come from finalValue, not
            // from the set.
            m_storedIds.push_back(id.fullId());
            if (id.baseId() == ToolIdBaseId || id.baseId() == WriteStampBaseId || id.baseId() == OriginStampBaseId)
                continue;
            if (id.isBlob())
                m_blobs.emplace_back(id, bytesOf(parameter->blobValue()));
            else
                m_scalars.emplace_back(id, parameter->wordValue().raw());
        }
    }
    m_finals = {Kivo::PId(ToolIdBaseId, ChairPrefix, false), Kivo::PId(WriteStampBaseId, ChairPrefix, false)};
    // When the stamp is read first, takeOriginStamp decides whether this entry is needed. It does
    // so before the first value packet, so the total announced there already counts it.
    if (!m_readStampFirst)
        m_finals.emplace_back(OriginStampBaseId, ChairPrefix, false);
    // The index stays 0 when there is no heartbeat reply. Only WriteParamsV2 packets carry it.
    if (m_connection) {
        const auto heartbeat = m_connection->lockedHeartbeatReply();
        if (heartbeat && *heartbeat)
            m_functionIndex = (*heartbeat)->functionIndex;
    }
    if (const KivoCoreAPI* core = kivoCoreApi())
        m_toolId = toolIdBytes(core->applicationIdentifier(), ToolIdMaxUnits);
    qCDebug(logTransport()).noquote() << kivoTag(generatorName, 70) << "writing" << m_scalars.size() << "scalars,"
                                      << m_blobs.size() << "blobs, and" << m_finals.size() << "finals";
}

// Asked anew for each packet, so a version change made in checkWriteReply applies from the next
// packet on.
bool WriteParamsGenerator::useV2() const
{
    return m_connection && m_connection->writeVersion.load() == Kivo::Connection::WriteParamsV2Version;
}

// Compares the largest item count the write can reach. While the stamp is unread m_finals holds 2
// entries and may grow to 3, so one more is counted. 65535 items still fit; 65536 would be sent as
// 0.
bool WriteParamsGenerator::refusesBeforeSending()
{
    // Counts and lengths past their 16-bit fields would wrap while every
    // byte is still sent: the store would be corrupted.
    const uint64_t most = m_scalars.size() + m_blobs.size() + m_finals.size() + (m_readStampFirst ? 1 : 0);
    const bool longBlob = std::any_of(m_blobs.begin(), m_blobs.end(),
                                      [](const auto& blob) { return blob.second.size() > MaxSixteenBits; });
    if (most <= MaxSixteenBits && !longBlob && !m_napiTableUnwritable)
        return false;
    qCWarning(logTransport()).noquote() << nextPacketName << "refusing a write of" << m_scalars.size()
                                        << "scalars and" << m_blobs.size()
                                        << "blobs: a count or a blob length does not fit its field";
    return true;
}

// One turn of the write: test the state, judge the newest reply, add at most one request. True
// with nothing added means that nothing is left to send.
bool WriteParamsGenerator::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served || served->error() != KivoTransaction::NoError || !m_connection)
        return false;
    // Tested on each call, because the version belongs to the connection and checkWriteReply can
    // change it during the write.
    if (m_connection->writeVersion.load() == Kivo::Connection::NoWriteVersion) {
        qCWarning(logTransport()).noquote() << kivoTag(nextPacketName, 138) << "no write versions, aborting";
        fail(KivoTransaction::RunFailed);
        return false;
    }
    // With neither scalars nor blobs nothing is sent at all: no clearing, no ids and no finals.
    if (m_scalars.empty() && m_blobs.empty())
        return true;
    // The flag makes the size test run once, ahead of the first request. It need not run again
    // when m_finals grows, as it has already counted that entry.
    if (!m_checkedSizes) {
        m_checkedSizes = true;
        if (refusesBeforeSending()) {
            fail(KivoTransaction::RunFailed);
            return false;
        }
    }
    const std::size_t replies = served->replyCount();
    qCDebug(logTransport()).noquote() << kivoTag(nextPacketName, 148)
                                      << "write generator doNextPacket, transaction.size" << replies << ", phase"
                                      << m_phase;
    // The stamp reply has its own path because a failed read does not stop the write; a new stamp
    // is written instead. It can only be the first reply, since the read is sent while there are
    // none.
    if (replies == 1 && m_lastSent == Sent::StampRead) {
        takeOriginStamp();
    } else if (replies >= 1) {
        if (!checkLastReply(replies))
            return false;
        // checkStoreEdit returns true both for an accepted edit and for a resent one. The count
        // tells them apart: 0 when accepted, 2 or 3 after a resend. Running the phases after a
        // resend would queue another request behind an edit that is still unanswered.
        if (m_lastSent == Sent::StoreEdit && m_editSends > 0)
            return true; // the edit went out again
    }
    return runPhases(replies);
}

// Settles what happens to the origin stamp, with three outcomes. A valid stamp to be kept is
// stored as raw bytes and written back. A valid stamp without keepOriginStamp is left alone in the
// chair and gets no final. An unusable one clears keepOriginStamp, so finalValue makes a new
// stamp.
void WriteParamsGenerator::takeOriginStamp()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    const std::unique_ptr<ReadParamsReply> reply = served ? served->takeReply<ReadParamsReply>(0) : nullptr;
    const bool valid = isReplyOk(reply) && reply->blobReply && reply->blobStatus == 0
        && reply->blobId == Kivo::PId::fullId(OriginStampBaseId, ChairPrefix)
        && TimeStamp::decode(reply->blobData).has_value();
    if (!valid)
        m_options.keepOriginStamp = false;
    if (m_options.keepOriginStamp) {
        m_keptOriginStamp = reply->blobData;
        m_finals.emplace_back(OriginStampBaseId, ChairPrefix, false);
    } else if (!valid) {
        m_finals.emplace_back(OriginStampBaseId, ChairPrefix, false);
    }
}

// Chooses the check by the type of the request that the newest reply answers. A reply without a
// request, or to some other type, returns false.
bool WriteParamsGenerator::checkLastReply(std::size_t replies)
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    const Packet* last = served ? served->replyAt(replies - 1) : nullptr;
    if (!last || !last->request)
        return false;
    switch (last->request->type) {
    case WriteParams::Type:
    case WriteParamsV2::Type:
        return checkWriteReply(replies);
    case AddParamID::Type:
    case ClearParamStore::Type:
        return checkStoreEdit(replies);
    default:
        return false;
    }
}

bool WriteParamsGenerator::checkStoreEdit(std::size_t replies)
{
    const std::unique_ptr<ProgrammingStatus> status
        = transaction()->takeReply<ProgrammingStatus>(static_cast<uint32_t>(replies - 1));
    if (!isReplyOk(status))
        return false;
    if (status->programmingStatus == ProgrammingStatus::StoreNotReady) {
        // The count includes the first send. With a limit of 3, not-ready replies to sends 1 and 2
        // each cause another send, and the one to send 3 fails.
        if (m_editSends >= StoreEditSends) {
            fail(KivoTransaction::ReplyNotAcceptable);
            return false;
        }
        resendStoreEdit();
        return true;
    }
    m_editSends = 0;
    return status->programmingStatus == 0;
}

bool WriteParamsGenerator::checkWriteReply(std::size_t replies)
{
    const std::unique_ptr<WriteParamsReply> reply
        = transaction()->takeReply<WriteParamsReply>(static_cast<uint32_t>(replies - 1));
    if (!isReplyOk(reply)) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    const bool items = m_lastSent == Sent::ScalarPacket || m_lastSent == Sent::BlobPacket;
    if (reply->statusCode == WriteAccepted) {
        // The chair's count is capped at the size of the packet, because reportWritten walks
        // m_scalars with it: 40 claimed for a packet of 15 reports 15. Finals are not reported.
        if (items)
            reportWritten(std::min<std::size_t>(reply->processed, m_lastCount));
        return true;
    }
    // Lowering the counter is enough to send the items again, since m_phase leaves a list only
    // when runPhases finds it used up. 30 sent with a last packet of 15 goes back to 15; back at
    // 0, the first-packet flag and total are set again. The useV2 test prevents a loop: a second
    // such status after the switch fails.
    if (reply->statusCode == WriteV2Only && items && !useV2()) {
        // The whole refused packet goes again, whatever count the chair gave.
        (m_lastSent == Sent::ScalarPacket ? m_scalarsSent : m_blobsSent) -= m_lastCount;
        if (WriteVersionRule::keyOffersProgramming(*m_connection)) {
            m_connection->writeVersion.exchange(Kivo::Connection::WriteParamsV2Version);
            return true;
        }
        qCWarning(logTransport()).noquote() << nextPacketName << WriteVersionRule::NoV2WriteWarning;
        // The version is kept on the connection, so it outlives this generator: a later write
        // stops at the test in doNextPacket while this value stands.
        m_connection->writeVersion.exchange(Kivo::Connection::NoWriteVersion);
    }
    fail(KivoTransaction::RunFailed);
    return false;
}

// The counters already include the packet being reported, so its start is found by stepping back.
// With 20 scalars, the second packet leaves m_scalarsSent at 20 and m_lastCount at 5; a count of 3
// reports indexes 15 to 17.
void WriteParamsGenerator::reportWritten(std::size_t count) const
{
    if (!m_set || count == 0)
        return;
    if (m_lastSent == Sent::ScalarPacket) {
        std::vector<Kivo::ScalarParameterValue> written;
        const auto first = m_scalars.begin() + std::ptrdiff_t(m_scalarsSent - m_lastCount);
        for (auto item = first; item != first + std::ptrdiff_t(count); ++item)
            written.push_back(Kivo::ScalarParameterValue{item->first, item->second});
        m_set->parametersWritten(written);
    } else {
        const auto& blob = m_blobs[m_blobsSent - 1];
        m_set->parametersWritten(std::vector<Kivo::BlobParameterValue>{{blob.first, blob.second}});
    }
}

// Remembers the edit so that resendStoreEdit can build the same request again. The count restarts
// at 0 and becomes 1 with the first send.
void WriteParamsGenerator::sendStoreEdit(uint8_t type, uint32_t id)
{
    m_editType = type;
    m_editId = id;
    m_editSends = 0;
    resendStoreEdit();
}

void WriteParamsGenerator::resendStoreEdit()
{
    ++m_editSends;
    m_lastSent = Sent::StoreEdit;
    if (m_editType == ClearParamStore::Type) {
        addRequest(std::make_unique<ClearParamStore>());
        return;
    }
    auto add = std::make_unique<AddParamID>();
    add->id = m_editId;
    addRequest(std::move(add));
}

// Adds the next request, or none once the finals are used up. Phases with nothing to send are
// passed within the same call, so a set without scalars goes straight to its first blob.
bool WriteParamsGenerator::runPhases(std::size_t replies)
{
    m_editSends = 0;
    switch (m_phase) {
    case ReadStamp:
        // The phase does not change when the read is sent. On the next call there is a reply, the
        // test fails, and control falls through to the clearing.
        if (replies == 0 && m_readStampFirst) {
            m_lastSent = Sent::StampRead;
            addRequest(std::make_unique<ReadParams>(ReadOneBlob, std::vector<uint32_t>{Kivo::PId::fullId(
                                                                     OriginStampBaseId, ChairPrefix)}));
            return true;
        }
        m_phase = ClearStore;
        [[fallthrough]];
    case ClearStore:
        // Ids are added only after a clearing. A partial write goes straight to the values and
        // relies on the ids already in the chair's store.
        if (m_options.fullWrite) {
            sendStoreEdit(ClearParamStore::Type, 0);
            m_phase = AddIds;
            return true;
        }
        m_phase = Scalars;
        break;
    case AddIds: {
        if (m_idsAdded == 0) {
            // Slot 0 is the NAPI table's, passed whether or not it is sent.
            m_idsAdded = 1;
            if (m_napiTableNeeded) {
                sendStoreEdit(AddParamID::Type, Kivo::PId::fullId(NapiTableBaseId, ChairPrefix));
                if (m_storedIds.empty())
                    m_phase = Scalars;
                return true;
            }
        }
        // The count is one ahead of the list because of slot 0. With two stored ids, counts 1 and
        // 2 send entries 0 and 1, and a count of 3 ends the phase.
        if (m_idsAdded <= m_storedIds.size()) {
            sendStoreEdit(AddParamID::Type, m_storedIds[m_idsAdded - 1]);
            ++m_idsAdded;
            if (m_idsAdded == m_storedIds.size() + 1)
                m_phase = Scalars;
            return true;
        }
        m_phase = Scalars;
        break;
    }
    default:
        break;
    }

    if (m_phase == Scalars) {
        if (m_scalarsSent < m_scalars.size()) {
            const std::size_t count = std::min<std::size_t>(ScalarsPerRequest, m_scalars.size() - m_scalarsSent);
            std::vector<ScalarParameter> pairs;
            pairs.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                const auto& scalar = m_scalars[m_scalarsSent + i];
                // The cast keeps the bit pattern of a negative value: -1 is sent as 0xFFFFFFFF.
                pairs.push_back(ScalarParameter{scalar.first.fullId(), static_cast<uint32_t>(scalar.second)});
            }
            const bool first = m_scalarsSent == 0;
            // Only the first packet announces the whole write. With 20 scalars, 2 blobs and 3
            // finals it carries 25, and later packets carry 0. refusesBeforeSending has limited
            // the sum, so the cast loses nothing.
            const uint16_t total
                = first ? static_cast<uint16_t>(m_finals.size() + m_blobs.size() + m_scalars.size()) : 0;
            addScalarPacket(total, first ? WriteFirstPacket : 0, std::move(pairs));
            m_scalarsSent += count;
            m_lastSent = Sent::ScalarPacket;
            m_lastCount = count;
            return true;
        }
        m_phase = Blobs;
    }
    if (m_phase == Blobs) {
        if (m_blobsSent < m_blobs.size()) {
            // A blob opens the write only when the set has no scalars, which is why the total here
            // leaves them out.
            const bool first = m_scalarsSent == 0 && m_blobsSent == 0;
            const uint16_t total = first ? static_cast<uint16_t>(m_finals.size() + m_blobs.size()) : 0;
            const auto& blob = m_blobs[m_blobsSent];
            addBlobPacket(total, WriteBlob | (first ? WriteFirstPacket : 0), blob.first.fullId(), blob.second);
            ++m_blobsSent;
            m_lastSent = Sent::BlobPacket;
            m_lastCount = 1;
            return true;
        }
        m_phase = Finals;
    }
    if (m_phase == Finals) {
        if (m_finalsSent < m_finals.size()) {
            const bool first = m_scalarsSent == 0 && m_blobsSent == 0 && m_finalsSent == 0;
            // The last-packet flag goes with whichever final ends the list: the origin stamp if it
            // is being written, otherwise the write stamp.
            const bool last = m_finalsSent + 1 == m_finals.size();
            const uint16_t total = first ? static_cast<uint16_t>(m_finals.size()) : 0;
            const Kivo::PId id = m_finals[m_finalsSent];
            addBlobPacket(total, WriteBlob | (first ? WriteFirstPacket : 0) | (last ? WriteLastPacket : 0),
                          id.fullId(), finalValue(id));
            ++m_finalsSent;
            m_lastSent = Sent::FinalPacket;
            m_lastCount = 1;
            return true;
        }
        m_phase = Done;
    }
    return true;
}

void WriteParamsGenerator::addScalarPacket(uint16_t total, uint8_t flags, std::vector<ScalarParameter> pairs)
{
    if (useV2())
        addRequest(std::make_unique<WriteParamsV2>(total, WriteFlowControl, m_functionIndex, flags, std::move(pairs),
                                                   0, GyroStateNotSet));
    else
        addRequest(std::make_unique<WriteParams>(total, 0, flags, std::move(pairs)));
}

// The blob form of WriteParamsV2 takes no total in its constructor, so the field is set
// afterwards.
void WriteParamsGenerator::addBlobPacket(uint16_t total, uint8_t flags, uint32_t id, ByteVector bytes)
{
    if (useV2()) {
        auto request = std::make_unique<WriteParamsV2>(WriteFlowControl, m_functionIndex, flags, id, std::move(bytes));
        request->totalParams = total;
        addRequest(std::move(request));
    } else {
        addRequest(std::make_unique<WriteParams>(total, 0, flags, id, std::move(bytes)));
    }
}

// Called as each final packet is built, so a new stamp is made late in the write and not at
// construction.
ByteVector WriteParamsGenerator::finalValue(const Kivo::PId& id) const
{
    switch (id.baseId()) {
    case ToolIdBaseId:
        return m_toolId;
    case OriginStampBaseId:
        if (m_options.keepOriginStamp && !m_options.renewOriginStamp && !m_keptOriginStamp.empty())
            return m_keptOriginStamp;
        return makeWriteStamp(m_connection.get());
    default:
        return makeWriteStamp(m_connection.get());
    }
}

// Scalars count by packets of 15, while blobs, finals and ids count singly. The extra 1 on a full
// write is the NAPI table's slot, which m_idsAdded passes even when no request is sent for it.
int WriteParamsGenerator::progress() const
{
    const uint64_t scalars = m_scalars.size();
    const uint64_t total = m_finals.size() + m_blobs.size() + (m_options.fullWrite ? m_storedIds.size() + 1 : 0)
        + (scalars > 0 ? scalars / 15 + 1 : 0);
    const uint64_t done
        = m_finalsSent + m_idsAdded + m_blobsSent + (m_scalarsSent > 0 ? m_scalarsSent / 15 + 1 : 0);
    return total == 0 ? -1 : static_cast<int>(done * 100 / total);
}

} // namespace KivoComms
