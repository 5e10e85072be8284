#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/SendType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace KivoComms {

// One entry of a transaction: a request, later its decoded reply, and the
// handlers of the request's kind (makePacket in PacketFunctions.h binds
// them). The transaction machinery handles every kind alike through these
// handlers; it is not the wire frame, which the worker builds from toRaw
// each time it sends the packet.
//
// The packet owns request and reply and releases each only through the
// deleter stored beside it, which destroys it as its real kind (the heads
// have no virtual destructor). A later decoded reply replaces the earlier
// one, whose deleter releases it first.
//
// Copy construction copies valid and the wire handlers and deep-copies
// request and reply; move construction takes handlers, request and reply and
// leaves valid false. Neither copies the text handlers: such packets are
// never queued. Assignment is not offered; packets are handed on whole.
//
// Not thread-safe: owned by one thread at a time (the transaction's queue
// under its packet lock, then the worker while it runs the packet).
struct Packet
{
    using RequestPtr = std::unique_ptr<SendType, std::function<void(SendType*)>>;
    using ReplyPtr = std::unique_ptr<RecvType, std::function<void(RecvType*)>>;

    // Set by makePacket as its last step; nothing branches on it.
    bool valid = false;
    RequestPtr request;
    ReplyPtr reply;
    std::function<std::string(const Packet*)> requestToString;
    std::function<std::string(const Packet*)> replyToString;
    std::function<ByteVector(const SendType*)> toRaw;
    // (packet, reply type byte, payload, request): decodes into reply.
    std::function<void(Packet*, uint8_t, ByteVector, const SendType*)> fromRaw;
    std::function<void(Packet*, const Packet&)> copy;
    std::function<void(Packet*, Packet&&)> move;

    Packet() = default;
    Packet(const Packet& source);
    Packet(Packet&& source);
    Packet& operator=(const Packet&) = delete;
    Packet& operator=(Packet&&) = delete;
    ~Packet() = default;

    // Moves the reply out as its concrete kind, which must be the reply kind
    // of the packet's request; the reply deleter stays behind without a
    // pointer. Empty when the packet holds no reply.
    template <typename Reply>
    std::unique_ptr<Reply> takeReply()
    {
        static_assert(std::is_base_of_v<RecvType, Reply>, "a reply kind");
        return std::unique_ptr<Reply>(static_cast<Reply*>(reply.release()));
    }
};

} // namespace KivoComms
