#pragma once

#include "bluetooth/sim/SimScriptedPeer.h"

#include "comms/messages/ByteVector.h"

#include <QByteArray>
#include <QThread>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Scripted access keys for the Bluetooth connection's tests: each link gets a
// fresh peer that answers request frames by type (the handshake and the
// heartbeat as a key does, the link probe 0x31 with 0x32 and the same
// payload) unless a test scripted another answer or silence. Thread-safe.
class KeyPeers
{
public:
    KeyPeers();

    // Makes the peer of the next link.
    KivoBluetooth::SimPeerFactory factory();
    // The peers made so far, oldest first.
    std::vector<std::shared_ptr<KivoBluetooth::SimScriptedPeer>> peers() const;
    std::shared_ptr<KivoBluetooth::SimScriptedPeer> last() const;
    // The answer to requests of a type from now on: bytes, or empty for silence.
    void answer(uint8_t requestType, QByteArray reply);

    static QByteArray frame(uint8_t type, const KivoComms::ByteVector& payload);
    static QByteArray handshakeReply();
    static KivoComms::ByteVector probe(const KivoComms::ByteVector& payload);
    static KivoComms::ByteVector request(uint8_t type);

private:
    QByteArray reply(const QByteArray& received) const;

    mutable std::mutex m_mutex;
    std::map<uint8_t, QByteArray> m_answers;
    std::vector<std::shared_ptr<KivoBluetooth::SimScriptedPeer>> m_peers;
};

// Holds a thread up: it waits inside one event until released (or the hold
// is destroyed). Made and released on the test's thread.
class ThreadHold
{
public:
    explicit ThreadHold(QThread* thread);
    ~ThreadHold();
    void release();

private:
    QObject* m_context;
    std::promise<void> m_release;
    bool m_released = false;
};

