#pragma once

#include "comms/link/KivoWheelchairConnection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace KivoComms {

// A chair link over a local stream socket: one end of a socket pair whose
// other end a simulated chair serves, or a Unix socket a simulator listens
// on. It transfers like the Bluetooth connection: requests are written, the
// reply is polled for in steps of the poll interval (a nominal elapsed count
// that adds one interval per step), the quit flag is looked at every step, a
// time-out of 0 writes and reads nothing, and one read returns what is there.
// A step ends early when the socket becomes readable (or writable, while a
// request waits for room), so a reply is taken as it arrives; such a step
// does not count (TransferPollSteps).
// Bytes still waiting before a write are stale and always dropped (logged
// with debug output of "log.transport", certificate bytes masked).
//
// A peer that closes the stream is noticed by the next transfer, which then
// reports quit: the worker disconnects as for a chair that went away.
// Connecting asks the connector for a new stream each time. Incoming links
// are not offered (listening is refused); taking over another stream
// connection moves its stream here.
//
// Thread affinity: transfers on the worker thread under the I/O lock;
// connect, disconnect, take-over and teardown on the engine thread. The
// socket is replaced or closed only under the I/O lock.
class TransferPollSteps;

class StreamConnection : public KivoWheelchairConnection
{
public:
    // Opens a connected stream socket and returns its descriptor, or -1.
    using Connector = std::function<int()>;

    StreamConnection(std::weak_ptr<IncomingLinkBroker> broker, KivoWheelchair chair, Connector connector);
    ~StreamConnection() override;

    // Connects to a listening Unix socket.
    static Connector unixSocketConnector(const std::string& path);
    // Makes a socket pair on each connect and hands the far end to the peer,
    // which owns it from then on.
    static Connector socketPairConnector(std::function<void(int)> servePeerEnd);

protected:
    ByteVector doWriteRead(const ByteVector& request, uint32_t timeoutMs) override;
    ByteVector doRead(uint32_t timeoutMs) override;
    bool doConnect(ConnectCompletion onResult) override;
    bool doDisconnect(ConnectCompletion onDone) override;
    bool doListen(IncomingCallback onIncoming) override;
    bool doCancelListen() override;
    std::unique_ptr<KivoWheelchairConnection> doGetConnection(const KivoWheelchair& chair) override;
    bool doIsConnected() const override;
    void doTakeOver(const std::shared_ptr<KivoWheelchairConnection>& other) override;
    void doTeardown() override;

private:
    // What the socket holds now; closed is set when the peer has gone.
    ByteVector readAvailable(int socket, bool& closed) const;
    void dropStaleBytes(int socket, bool& closed) const;
    // What arrives before the elapsed count reaches the time-out; one read.
    ByteVector pollForBytes(int socket, TransferPollSteps& steps, uint32_t& elapsedMs, uint32_t timeoutMs);
    // The peer went away during a transfer: the transfer reports quit.
    void lostPeer();
    // With the I/O lock held.
    void replaceSocket(int socket);
    int releaseSocket();
    int currentSocket() const;

    Connector m_connector;
    mutable std::mutex m_socketMutex;
    int m_socket = -1;
    bool m_peerGone = false;
};

} // namespace KivoComms
