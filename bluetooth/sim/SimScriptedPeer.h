#pragma once

#include "bluetooth/sim/SimPeer.h"

#include <QVector>

#include <mutex>

namespace KivoBluetooth {

// A peer a test drives by hand: it records what the program wrote, answers
// through an optional reply function, and sends or leaves when told.
// Thread-safe; the test keeps a shared pointer to it.
class SimScriptedPeer : public SimPeer
{
public:
    // Called for each chunk received; its result (if not empty) is sent back.
    using Reply = std::function<QByteArray(const QByteArray& received)>;

    explicit SimScriptedPeer(Reply reply = {});

    void opened(const std::shared_ptr<SimPeerLink>& link) override;
    void received(const QByteArray& bytes) override;
    void closed() override;

    // False when the link is not open (not yet, or no more).
    bool send(const QByteArray& bytes);
    void leave(int reason = BtRemoteLeft);

    bool isOpen() const;
    bool wasClosedByProgram() const;
    QByteArray receivedBytes() const;
    int receivedChunks() const;
    // The size of each chunk, in arrival order.
    QVector<int> receivedChunkSizes() const;

private:
    mutable std::mutex m_mutex;
    Reply m_reply;
    std::shared_ptr<SimPeerLink> m_link;
    QByteArray m_received;
    QVector<int> m_chunkSizes;
    bool m_closedByProgram = false;
};

} // namespace KivoBluetooth
