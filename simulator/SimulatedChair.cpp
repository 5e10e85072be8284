#include "simulator/SimulatedChair.h"

#include "simulator/ChairSimLog.h"
#include "simulator/WireDamage.h"

#include "comms/messages/MessageCatalogue.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <cstdio>

namespace KivoChairSim {

using KivoComms::ByteVector;
using KivoComms::RawPacket;
using Kind = ChairFault::Kind;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

constexpr std::size_t MaxRequestsKept = 100000;
constexpr uint8_t StoreNotReady = 49;

std::string typeText(uint8_t type)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", type);
    return text;
}

// A blob entry with status 49 for the id a ReadParams asks for.
std::optional<ChairReply> blobNotReadyReply(const ByteVector& payload)
{
    if (payload.size() < 6)
        return std::nullopt;
    return ChairReply{KivoComms::ReadParamsReply::Type,
                      {0x01, StoreNotReady, payload[2], payload[3], payload[4], payload[5], 0x00, 0x00}};
}

} // namespace

SimulatedChair::SimulatedChair(ChairProfile profile)
    : m_state(std::move(profile))
{
}

void SimulatedChair::linkOpened()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reader = KivoComms::FrameReader();
    m_state.angleSensorsAsked.clear();
    m_state.liveStreams.clear();
    m_state.searchLeft.clear();
    m_goingDown = false;
}

void SimulatedChair::linkClosed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reader = KivoComms::FrameReader();
    m_state.liveStreams.clear();
    m_goingDown = false;
}

ChairOutputs SimulatedChair::receive(const ByteVector& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ChairOutputs outputs;
    m_reader.append(bytes);
    while (std::optional<RawPacket> frame = m_reader.takeFrame()) {
        if (frame->status() != RawPacket::Ok) {
            ++m_brokenFrames;
            m_state.refuse(std::string("frame: ") + RawPacket::statusName(frame->status()));
            continue;
        }
        const std::size_t wireSize = m_linkModel.bitsPerSecond ? frame->serialise().size() : 0;
        answer(*frame, wireSize, outputs);
    }
    return outputs;
}

void SimulatedChair::answer(const RawPacket& frame, std::size_t requestWireSize, ChairOutputs& outputs)
{
    if (m_requests.size() >= MaxRequestsKept)
        m_requests.erase(m_requests.begin(), m_requests.begin() + MaxRequestsKept / 2);
    m_requests.push_back(Request{frame.type(), frame.payload()});
    ++m_requestCounts[frame.type()];
    if (m_goingDown)
        return;

    const std::optional<ChairFault> fault = m_faults.take(frame.type());
    if (fault)
        qCDebug(logChairSim()).noquote() << "fault" << int(fault->kind) << "on request"
                                         << QString::fromStdString(typeText(frame.type()));
    const bool slowReboot = fault && fault->kind == Kind::SlowReboot;
    const bool lateLoss = fault && fault->kind == Kind::LateLinkLoss;
    // A slow reboot answers on time; its delay is the close's. A late link
    // loss's delay is the radio's.
    const microseconds delay = milliseconds(fault && !slowReboot && !lateLoss ? fault->delayMs : 0);
    if (fault && fault->kind == Kind::DropLink) {
        outputs.push_back(ChairOutput::close(m_linkModel.latency + delay));
        return;
    }
    const HandlerResult result = handle(frame, fault);
    microseconds last = microseconds(0);
    if (result.reply) {
        send(*result.reply, fault, delay, requestWireSize, outputs);
        last = outputs.back().delay;
        if (m_faults.replySent())
            outputs.push_back(ChairOutput::close(last));
    }
    if (result.closeLink) {
        m_goingDown = slowReboot;
        const microseconds goingDown = slowReboot ? milliseconds(fault->delayMs) : microseconds(0);
        outputs.push_back(ChairOutput::close(last + goingDown, result.offline,
                                             milliseconds(lateLoss ? fault->delayMs : 0)));
    }
}

HandlerResult SimulatedChair::handle(const RawPacket& frame, const std::optional<ChairFault>& fault)
{
    const bool replaces = fault
        && (fault->kind == Kind::Silence || fault->kind == Kind::GeneralStatus || fault->kind == Kind::ProgrammingStatus
            || fault->kind == Kind::ReplyInstead || fault->kind == Kind::BlobNotReady);
    if (!replaces)
        return handleRequest(frame); // damaged on the way, if at all
    std::optional<ChairReply> instead = faultReply(frame, *fault);
    if (fault->requestIsCarriedOut() || (fault->kind == Kind::BlobNotReady && !instead)) {
        HandlerResult done = handleRequest(frame);
        if (instead)
            done.reply = std::move(instead);
        return done;
    }
    HandlerResult result;
    result.reply = std::move(instead);
    return result;
}

std::optional<ChairReply> SimulatedChair::faultReply(const RawPacket& frame, const ChairFault& fault) const
{
    const uint8_t type = frame.type();
    switch (fault.kind) {
    case Kind::GeneralStatus:
        return HandlerResult::generalStatus(type, fault.code).reply;
    case Kind::ProgrammingStatus:
        return HandlerResult::programmingStatus(fault.code).reply;
    case Kind::ReplyInstead:
        return ChairReply{static_cast<uint8_t>(fault.code), fault.payload};
    case Kind::BlobNotReady:
        return blobNotReadyReply(frame.payload()); // none: not a blob read
    default:
        return std::nullopt; // silence
    }
}

HandlerResult SimulatedChair::handleRequest(const RawPacket& frame)
{
    const uint8_t type = frame.type();
    if (const RequestHandler handler = RequestHandlers::all().find(type))
        return handler(m_state, frame.payload());
    m_state.refuse("unknown request type " + typeText(type));
    if (m_state.chair.unknownRequests == ChairProfile::UnknownRequests::Silence)
        return HandlerResult::nothing();
    return refusedPayload(type);
}

void SimulatedChair::send(const ChairReply& reply, const std::optional<ChairFault>& fault, microseconds delay,
                          std::size_t requestWireSize, ChairOutputs& outputs)
{
    const Kind kind = fault ? fault->kind : Kind::Silence;
    const uint8_t type = fault && kind == Kind::WrongType ? static_cast<uint8_t>(fault->code) : reply.type;
    ByteVector wire = kind == Kind::LengthFFFF && fault ? WireDamage::lengthFFFF(type, reply.payload)
                                                        : RawPacket(type, reply.payload).serialise();
    if (fault && kind == Kind::CorruptCrc)
        wire = WireDamage::flipCrcBit(std::move(wire));
    else if (fault && kind == Kind::CorruptEscape)
        wire = WireDamage::badEscape(std::move(wire));

    const microseconds exchange = m_linkModel.exchangeTime(requestWireSize, wire.size());
    m_modelledTime += exchange;
    const microseconds at = exchange + delay;
    if (fault && (kind == Kind::Split || kind == Kind::DropMidReply)) {
        const std::size_t half = wire.size() / 2;
        ByteVector rest(wire.begin() + std::ptrdiff_t(half), wire.end());
        wire.resize(half);
        outputs.push_back(ChairOutput::send(at, std::move(wire)));
        if (kind == Kind::Split)
            outputs.push_back(ChairOutput::send(at + milliseconds(fault->gapMs), std::move(rest)));
        else
            outputs.push_back(ChairOutput::close(at));
        return;
    }
    outputs.push_back(ChairOutput::send(at, std::move(wire)));
}

void SimulatedChair::addFault(const ChairFault& fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.add(fault);
}

void SimulatedChair::dropLinkAfterReplies(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.dropLinkAfterReplies(count);
}

void SimulatedChair::clearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

void SimulatedChair::setLinkModel(const LinkModel& model)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_linkModel = model;
}

void SimulatedChair::setMode(int mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.chair.mode = mode;
}

int SimulatedChair::mode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.chair.mode;
}

void SimulatedChair::setPowered(bool powered)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.chair.powered = powered;
}

void SimulatedChair::setProgrammingLock(bool locked)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.chair.programmingLock = locked;
}

void SimulatedChair::lockNextToolVersionReplies(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.lockedToolVersionReplies = count;
}

void SimulatedChair::setHeartbeat(const KivoComms::HeartbeatReply& heartbeat)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.chair.heartbeat = heartbeat;
}

void SimulatedChair::setWallClock(std::function<QDateTime()> clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.wallClock = std::move(clock);
}

void SimulatedChair::setClockOffsetMs(int64_t offsetMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.chair.clockOffsetMs = offsetMs;
}

int64_t SimulatedChair::clockOffsetMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.chair.clockOffsetMs;
}

void SimulatedChair::setUnknownRequests(ChairProfile::UnknownRequests answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.chair.unknownRequests = answer;
}

void SimulatedChair::setFirmwareGranularity(uint8_t node, uint16_t alignment, uint16_t multiple)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (NodeProfile* found = m_state.chair.node(node)) {
        found->firmwareAlignment = alignment;
        found->firmwareMultiple = multiple;
    }
}

void SimulatedChair::setCertificateKey(const CertificateCipherKey& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.certificateKey = key;
}

bool SimulatedChair::setNodeSerial(uint8_t node, uint32_t serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    NodeProfile* found = m_state.chair.node(node);
    if (!found)
        return false;
    found->name.serial = serial;
    return true;
}

ParameterStore::Status SimulatedChair::changeStoredScalar(uint32_t fullId, uint32_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.store.writeScalar(fullId, value);
}

ChairProfile SimulatedChair::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.chair;
}

void SimulatedChair::setStoreVersion(uint32_t raw)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.store.setVersion(raw);
}

ParameterStore SimulatedChair::store() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.store;
}

std::optional<RegisterBank> SimulatedChair::registers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.registers;
}

std::string SimulatedChair::friendlyName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.friendlyName;
}

std::vector<FirmwareWindow::Image> SimulatedChair::firmwareImages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.firmware.images();
}

int SimulatedChair::firmwareWritesRefused() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.firmware.writesRefused();
}

std::vector<SimulatedChair::Request> SimulatedChair::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::size_t SimulatedChair::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t total = 0;
    for (std::size_t count : m_requestCounts)
        total += count;
    return total;
}

std::size_t SimulatedChair::requestCount(uint8_t type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestCounts[type];
}

microseconds SimulatedChair::modelledLinkTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modelledTime;
}

std::size_t SimulatedChair::brokenFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_brokenFrames;
}

std::vector<std::string> SimulatedChair::refusals() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.refusals;
}

} // namespace KivoChairSim
