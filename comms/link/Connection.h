#pragma once

#include "comms/link/KivoTransaction.h"
#include "comms/link/OwnerCheckedMutex.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/HandshakeMessages.h"

#include "KivoCommon/LockedAccess.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Kivo {

class Node;
class Version;

// What the engine has learned in one session with a chair (made after a
// successful tool-version handshake, dropped on disconnect or reboot): the
// key's interfaces, the write version, the nodes, the mode, which ladder
// steps are done, and the long-lived transactions of the link.
//
// Thread affinity: the plain fields are written by the ladder on the engine
// thread only. The atomics are read from any thread. The heartbeat
// transaction and the last heartbeat reply share one mutex, the certificate
// and the live-diagnostics transaction have one each, reached only through
// the locked accessors. Never hold one heartbeat guard while taking the
// other, and never run a nested event loop while holding any guard: taking
// a held guard again on the same thread stops the program (OwnerCheckedMutex).
// Owned by std::shared_ptr.
class Connection
{
public:
    // The chair's mode as last established: 1 normal, 0 firmware upgrade.
    static constexpr int ModeUnknown = 255;

    // Parameter-write protocol of the link (writeVersion).
    enum WriteVersion : int32_t {
        WriteVersionUnknown = 0,
        NoWriteVersion = 1,
        WriteParamsVersion = 2,
        WriteParamsV2Version = 3,
    };

    template <typename T>
    using Guard = LockedAccess<T, OwnerCheckedMutex>;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Guard<std::shared_ptr<KivoComms::KivoTransaction>> lockedHeartbeatTransaction();
    Guard<std::shared_ptr<const KivoComms::HeartbeatReply>> lockedHeartbeatReply();
    Guard<std::shared_ptr<KivoComms::Certificate>> lockedCertificate();
    Guard<std::shared_ptr<KivoComms::KivoTransaction>> lockedLiveDiagnosticsTransaction();

    // Set right after construction, from the tool-version reply.
    std::shared_ptr<Version> version;
    // The tool-version reply itself: its flags and key-node byte.
    std::shared_ptr<const KivoComms::InterfaceVersion> interfaceReply;
    // Read by atomic load, written by atomic exchange.
    std::atomic<int32_t> writeVersion{WriteVersionUnknown};
    // The key's node. The ladder learns it after the record is published and
    // the views read it from the GUI thread: across threads only through
    // setKeyNode and keyNodeSnapshot.
    std::shared_ptr<Node> keyNode;
    std::shared_ptr<Node> keyNodeSnapshot() const { return std::atomic_load(&keyNode); }
    void setKeyNode(std::shared_ptr<Node> node) { std::atomic_store(&keyNode, std::move(node)); }
    // The chair's nodes by node id; read once per session.
    std::map<uint8_t, KivoComms::NodeIdEntry> nodeNames;
    int mode = ModeUnknown;
    std::string chairName;
    std::string chairAddress;
    std::atomic<bool> hardwareParametersRead{false};
    std::atomic<bool> napiRead{false};
    std::atomic<bool> featuresRead{false};
    std::atomic<bool> liveDiagnosticsRead{false};
    std::atomic<bool> clockSynchronised{false};

private:
    OwnerCheckedMutex m_heartbeatMutex;
    std::shared_ptr<KivoComms::KivoTransaction> m_heartbeatTransaction;
    std::shared_ptr<const KivoComms::HeartbeatReply> m_lastHeartbeatReply;
    OwnerCheckedMutex m_certificateMutex;
    std::shared_ptr<KivoComms::Certificate> m_certificate;
    OwnerCheckedMutex m_liveDiagnosticsMutex;
    std::shared_ptr<KivoComms::KivoTransaction> m_liveDiagnosticsTransaction;
};

} // namespace Kivo
