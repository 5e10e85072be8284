#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/Packet.h"
#include "comms/messages/ProgrammingStatus.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/SendType.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// The per-kind functions a packet's handlers are bound to, and the binding.
// Each template is instantiated once per request kind (RequestKind.h says
// what a kind provides); none keeps state and no handler captures anything.
// They touch only the packet and request handed to them, so they run on
// whichever thread holds the packet (normally the connection's worker).

namespace KivoComms::PacketFunctions {

// The request deleter: destroys a request as its kind. Null is ignored.
template <typename Kind>
void deleteRequest(SendType* request)
{
    delete static_cast<Kind*>(request);
}

// The reply deleter that fromRaw stores beside each reply it makes.
template <typename Reply>
void deleteReply(RecvType* reply)
{
    delete static_cast<Reply*>(reply);
}

// The payload of kinds without payload fields: always empty.
ByteVector emptyPayload(const SendType* request);

// The payload rule: the kind's encoder bytes, empty for a null request.
template <typename Kind>
ByteVector toRaw(const SendType* request)
{
    if (!request)
        return {};
    if constexpr (Kind::HasPayload)
        return encodePayload(*static_cast<const Kind*>(request));
    else
        return emptyPayload(request);
}

namespace detail {

template <typename Reply>
std::unique_ptr<Reply> replyInstead(int32_t status, std::unique_ptr<GenericStatusResponse> gsr)
{
    auto reply = std::make_unique<Reply>();
    reply->gsr = std::move(gsr);
    reply->status = status;
    return reply;
}

} // namespace detail

// The reply rule: turns a received frame's type byte and payload into the
// reply the request expects and stores it in the packet, releasing the reply
// the packet held.
//   received type     expected reply E is 0x17 / 0x24 / anything else
//   E                 E's decoder: status 0 or 3 (or its own failure status)
//   0x17 (not E)      empty E, gsr decoded from the payload, status 1
//   0x24 (not E)      empty E, gsr with the programming status byte, status 2
//   anything else     empty E, gsr 0/0 with its own status 4, status 4
// An empty E holds the reply struct's defaults. Two decoders (parameter
// search, user-function status) produce no reply at all for a payload whose
// length rule fails; the packet then holds no reply, and its earlier reply
// is released all the same. Never throws on payload content.
template <typename Kind>
void fromRaw(Packet* packet, uint8_t type, ByteVector payload, const SendType* request)
{
    static_assert(Kind::AwaitsReply, "a kind that awaits no reply has no reply rule");
    using Reply = typename Kind::Reply;
    using detail::replyInstead;
    if (!packet)
        return;
    std::unique_ptr<Reply> reply;
    if constexpr (std::is_same_v<Reply, GenericStatusResponse>) {
        if (type == GenericStatusResponse::Type)
            reply = GenericStatusResponse::decode(payload);
        else if (type == ProgrammingStatus::Type)
            reply = replyInstead<Reply>(RecvType::ProgrammingStatusInstead,
                                        GenericStatusResponse::fromProgrammingStatus(payload));
        else
            reply = replyInstead<Reply>(RecvType::WrongReplyType, GenericStatusResponse::wrongReplyType());
    } else if constexpr (std::is_same_v<Reply, ProgrammingStatus>) {
        if (type == ProgrammingStatus::Type)
            reply = ProgrammingStatus::decode(payload);
        else if (type == GenericStatusResponse::Type)
            reply = replyInstead<Reply>(RecvType::GeneralStatusInstead, GenericStatusResponse::decode(payload));
        else
            reply = replyInstead<Reply>(RecvType::WrongReplyType, GenericStatusResponse::wrongReplyType());
    } else {
        if (type == Reply::Type) {
            if (request)
                reply = decodeReply(payload, *static_cast<const Kind*>(request));
            else
                reply = replyInstead<Reply>(RecvType::PayloadUnusable, nullptr);
        } else if (type == GenericStatusResponse::Type) {
            reply = replyInstead<Reply>(RecvType::GeneralStatusInstead, GenericStatusResponse::decode(payload));
        } else if (type == ProgrammingStatus::Type) {
            reply = replyInstead<Reply>(RecvType::ProgrammingStatusInstead,
                                        GenericStatusResponse::fromProgrammingStatus(payload));
        } else {
            reply = replyInstead<Reply>(RecvType::WrongReplyType, GenericStatusResponse::wrongReplyType());
        }
    }
    packet->reply = Packet::ReplyPtr(reply.release(), &deleteReply<Reply>);
}

// Deep copy of the source's request and reply into the target; a part the
// source does not hold leaves the target's part as it was.
template <typename Kind>
void copy(Packet* target, const Packet& source)
{
    if (!target || target == &source)
        return;
    if (source.request) {
        Packet::RequestPtr::deleter_type deleter = source.request.get_deleter();
        auto request = std::make_unique<Kind>(*static_cast<const Kind*>(source.request.get()));
        target->request = Packet::RequestPtr(request.release(), std::move(deleter));
    }
    if constexpr (Kind::AwaitsReply) {
        using Reply = typename Kind::Reply;
        if (source.reply) {
            Packet::ReplyPtr::deleter_type deleter = source.reply.get_deleter();
            auto reply = std::make_unique<Reply>(*static_cast<const Reply*>(source.reply.get()));
            target->reply = Packet::ReplyPtr(reply.release(), std::move(deleter));
        }
    }
}

// Hands the source's request and reply, with their deleters, to the target;
// the source keeps neither. The same for every kind.
void move(Packet* target, Packet&& source);

// Whether a request or reply kind has a text of its own: a static
// std::string toString(const Kind*).
template <typename Kind, typename = void>
struct HasText : std::false_type
{
};

template <typename Kind>
struct HasText<Kind, std::void_t<decltype(Kind::toString(std::declval<const Kind*>()))>> : std::true_type
{
};

// The request text: "null" without a request; the kind's own text for the
// kinds that have one (WriteParamsV2, ParameterSearchStart); otherwise the
// empty text, for which the worker logs no line.
template <typename Kind>
std::string requestToString(const Packet* packet)
{
    if (!packet || !packet->request)
        return "null";
    if constexpr (HasText<Kind>::value)
        return Kind::toString(static_cast<const Kind*>(packet->request.get()));
    else
        return {};
}

// The reply text: "null" without a decoded reply; "ERROR: " and the general
// status text when something other than the expected reply came; otherwise
// the reply kind's own text (Reply::toString; for the kinds that expect a
// general or programming status reply that reply's text). Every reply kind
// of the protocol has one; a kind without (a test's) gives the empty text.
template <typename Kind>
std::string replyToString(const Packet* packet)
{
    static_assert(Kind::AwaitsReply, "a kind that awaits no reply has no reply text");
    using Reply = typename Kind::Reply;
    if (!packet || !packet->reply)
        return "null";
    const auto* reply = static_cast<const Reply*>(packet->reply.get());
    if (reply->gsr)
        return "ERROR: " + GenericStatusResponse::toString(reply->gsr.get());
    if constexpr (HasText<Reply>::value)
        return Reply::toString(reply);
    else
        return {};
}

} // namespace KivoComms::PacketFunctions

namespace KivoComms {

// Builds the packet for a request: binds copy, move, the request with its
// deleter, toRaw, fromRaw, replyToString and requestToString of its kind,
// then sets valid. A kind that awaits no reply (time-out 0) gets neither
// fromRaw nor replyToString. A null request gives no packet.
// The transaction appends the packet to its queue under its packet lock.
template <typename Kind>
std::unique_ptr<Packet> makePacket(std::unique_ptr<Kind> request)
{
    static_assert(std::is_base_of_v<SendType, Kind>, "a request kind");
    if (!request)
        return nullptr;
    auto packet = std::make_unique<Packet>();
    packet->copy = &PacketFunctions::copy<Kind>;
    packet->move = &PacketFunctions::move;
    packet->request = Packet::RequestPtr(request.release(), &PacketFunctions::deleteRequest<Kind>);
    packet->toRaw = &PacketFunctions::toRaw<Kind>;
    if constexpr (Kind::AwaitsReply) {
        packet->fromRaw = &PacketFunctions::fromRaw<Kind>;
        packet->replyToString = &PacketFunctions::replyToString<Kind>;
    }
    packet->requestToString = &PacketFunctions::requestToString<Kind>;
    packet->valid = true;
    return packet;
}

} // namespace KivoComms
