#pragma once

#include "simulator/ChairFault.h"
#include "simulator/ChairOutput.h"
#include "simulator/ChairProfile.h"
#include "simulator/ChairState.h"
#include "simulator/FaultScript.h"
#include "simulator/LinkModel.h"
#include "simulator/RequestHandlers.h"

#include "comms/link/FrameReader.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/RawPacket.h"

#include "KivoCommon/CertificateCipherKey.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace KivoChairSim {

// A chair, as the tool sees it through the access key: it speaks the real
// protocol over any byte stream. Bytes from the tool go in (receive), the
// chair answers with timed outputs (bytes to send, or closing the link), so
// the same chair can sit behind a socket pair, a Unix socket or a simulated
// radio link; whoever carries the bytes plays the outputs at their delays.
//
// It parses frames with the program's own frame codec, answers each request
// type from a table of handlers over its state (ChairState, started from a
// ChairProfile), and plays the scripted faults (ChairFault) and the link
// model (LinkModel) on the way out. Bad input never crashes it: a broken
// frame is refused in silence, an unusable payload gets a general status
// reply with code 1, an unknown type what the profile says; every refusal is
// logged ("kivo.chairsim") and kept (refusals()).
//
// Thread-safe: one lock guards everything, so a test may script faults or
// look at the state while a link thread feeds bytes.
class SimulatedChair
{
public:
    struct Request
    {
        uint8_t type = 0;
        KivoComms::ByteVector payload;
    };

    explicit SimulatedChair(ChairProfile profile = ChairProfile::sample());

    SimulatedChair(const SimulatedChair&) = delete;
    SimulatedChair& operator=(const SimulatedChair&) = delete;

    // A link came up or went away: the frame buffer and what the link asked
    // so far (angle sensors, live-diagnostics session) start afresh.
    void linkOpened();
    void linkClosed();
    // Bytes from the tool, in any chunks; the outputs of every request they
    // complete, in order.
    ChairOutputs receive(const KivoComms::ByteVector& bytes);

    // Scripted faults.
    void addFault(const ChairFault& fault);
    // The link drops after the count-th reply from now on.
    void dropLinkAfterReplies(int count);
    void clearFaults();

    void setLinkModel(const LinkModel& model);

    // State, for tests and tools.
    void setMode(int mode);
    int mode() const;
    void setPowered(bool powered);
    void setProgrammingLock(bool locked);
    // The next count tool-version replies report the programming lock.
    void lockNextToolVersionReplies(int count);
    // The fields of the heartbeat besides power and mode.
    void setHeartbeat(const KivoComms::HeartbeatReply& heartbeat);
    // The computer's time as the chair sees it (the system clock when empty).
    void setWallClock(std::function<QDateTime()> clock);
    void setClockOffsetMs(int64_t offsetMs);
    int64_t clockOffsetMs() const;
    void setUnknownRequests(ChairProfile::UnknownRequests answer);
    // The store's version from now on (Q15.16 word), as another firmware would report it.
    void setStoreVersion(uint32_t raw);
    // Offset alignment and length multiple of the node's write-enable replies.
    void setFirmwareGranularity(uint8_t node, uint16_t alignment, uint16_t multiple);
    // The key that seals the certificate (by default the settings' key).
    void setCertificateKey(const CertificateCipherKey& key);
    // Another module in that node's place: the node answers with this serial
    // number from now on. False when the chair has no such node.
    bool setNodeSerial(uint8_t node, uint32_t serial);
    // A value changed in the store behind the tool's back (another tool, the
    // chair's own menus), as a write of the tool would store it.
    ParameterStore::Status changeStoredScalar(uint32_t fullId, uint32_t value);
    // How the tuning procedures behave from now on, and the chair's
    // millisecond clock they run on (the steady clock when empty).
    void setTuningBehaviour(const TuningBehaviour& behaviour);
    void setTuningClock(std::function<int64_t()> nowMs);

    // What the chair is now (its profile with every change since, but for the
    // store, which store() shows as it is now).
    ChairProfile snapshot() const;
    ParameterStore store() const;
    // A register-family controller's registers as they are now.
    std::optional<RegisterBank> registers() const;
    std::string friendlyName() const;
    std::vector<FirmwareWindow::Image> firmwareImages() const;
    int firmwareWritesRefused() const;

    // Well-formed requests received, in order (the latest 100000).
    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    std::size_t requestCount(uint8_t type) const;
    // What the link model alone took for every reply sent so far: request
    // and reply on the wire plus the latency, each exchange on its own.
    std::chrono::microseconds modelledLinkTime() const;
    // Frames that did not parse.
    std::size_t brokenFrames() const;
    std::vector<std::string> refusals() const;
    // The tuning procedures as they are now.
    TuningState tuning() const;

private:
    void answer(const KivoComms::RawPacket& frame, std::size_t requestWireSize, ChairOutputs& outputs);
    HandlerResult handle(const KivoComms::RawPacket& frame, const std::optional<ChairFault>& fault);
    // What a fault answers in place of the chair; none for silence.
    std::optional<ChairReply> faultReply(const KivoComms::RawPacket& frame, const ChairFault& fault) const;
    HandlerResult handleRequest(const KivoComms::RawPacket& frame);
    void send(const ChairReply& reply, const std::optional<ChairFault>& fault, std::chrono::microseconds delay,
              std::size_t requestWireSize, ChairOutputs& outputs);

    mutable std::mutex m_mutex;
    ChairState m_state;
    FaultScript m_faults;
    LinkModel m_linkModel;
    KivoComms::FrameReader m_reader;
    std::vector<Request> m_requests;
    std::array<std::size_t, 256> m_requestCounts{};
    std::size_t m_brokenFrames = 0;
    std::chrono::microseconds m_modelledTime{0};
    // Between a slow reboot's answer and the close of its link: requests
    // are taken and never answered.
    bool m_goingDown = false;
};

} // namespace KivoChairSim
