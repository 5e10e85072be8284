#pragma once

#include "comms/link/KivoTransaction.h"

#include <cstdint>
#include <memory>

namespace KivoComms {

// The producer of a long operation's packets (store read and write, write
// version check, firmware upgrades), whose next request depends on the
// replies so far. The engine attaches it to a new transaction with
// setGenerator, queues the transaction and takes the generator back with
// takeGenerator once the transaction has finished.
//
// While the transaction runs, its worker calls doNextPacket whenever the
// transaction's packet queue is empty: before the first packet and after each
// reply has been stored. It adds the next requests (addRequest), reads the
// stored replies (takeLastReply, or the transaction's replyCount, replyAt and
// takeReply) and answers true to go on (the run ends successfully when
// nothing was added) or false to end the run, with error 1 unless fail gave
// a code first.
//
// Thread affinity: built on the engine thread; used only on the connection's
// worker thread while its transaction runs (doNextPacket under the
// transaction's state lock, progress just before each reply is handed on);
// read again by the engine after takeGenerator. No lock of its own. The
// back-reference is weak: a generator never keeps its transaction alive.
class PacketGenerator
{
public:
    virtual ~PacketGenerator();

    PacketGenerator(const PacketGenerator&) = delete;
    PacketGenerator& operator=(const PacketGenerator&) = delete;

    virtual bool doNextPacket() = 0;
    // 0 to 100, or -1 when the generator gives no estimate.
    virtual int progress() const;

    // Sets the transaction's error code, overwriting an earlier one; nothing
    // when the transaction is gone.
    void fail(int code);

protected:
    PacketGenerator() = default;

    // The transaction served, or null when it is gone or took this back.
    std::shared_ptr<KivoTransaction> transaction() const;

    // Appends a request to the transaction; false when it is gone.
    template <typename Kind>
    bool addRequest(std::unique_ptr<Kind> request) const
    {
        const std::shared_ptr<KivoTransaction> served = transaction();
        if (!served)
            return false;
        served->addPacket(std::move(request));
        return true;
    }

    // Moves the reply out of the last stored packet, whose request must be of
    // the kind that Reply answers; empty when there is none.
    template <typename Reply>
    std::unique_ptr<Reply> takeLastReply() const
    {
        const std::shared_ptr<KivoTransaction> served = transaction();
        if (!served)
            return nullptr;
        const std::size_t count = served->replyCount();
        if (count == 0)
            return nullptr;
        return served->takeReply<Reply>(static_cast<uint32_t>(count - 1));
    }

private:
    friend class KivoTransaction;
    void attach(const std::shared_ptr<KivoTransaction>& served) { m_transaction = served; }
    void detach() { m_transaction.reset(); }

    std::weak_ptr<KivoTransaction> m_transaction;
};

} // namespace KivoComms
