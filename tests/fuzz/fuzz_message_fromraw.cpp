// Fuzzes the reply rule and the decoder of every request kind, and the
// packet handlers that touch decoded replies (copy, move, texts); the
// payload also goes through the store blob decoders.
// Input: byte 0 chooses the request kind, byte 1 is the received type byte,
// bytes 2-5 fill the request fields that decoders or texts read, the rest is
// the payload.
#include "comms/messages/ByteScanner.h"
#include "comms/messages/Messages.h"
#include "comms/messages/PacketFunctions.h"

#include "KivoCommon/CentralDirectory.h"
#include "KivoCommon/NapiTableData.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <type_traits>

using namespace KivoComms;

namespace {

template <typename Kind>
std::unique_ptr<Kind> requestFor(ByteScanner& fields)
{
    auto request = std::make_unique<Kind>();
    if constexpr (std::is_same_v<Kind, RequestVersionInfo>) {
        request->node = fields.readUInt8();
        request->infoType = fields.readUInt8();
    } else if constexpr (std::is_same_v<Kind, BenchmarkRequest>) {
        request->replySize = fields.readUInt16();
    } else if constexpr (std::is_same_v<Kind, WriteParamsV2>) {
        request->flags = fields.readUInt8();
    }
    return request;
}

// Replies of these kinds may be absent: their length rules yield none.
template <typename Kind>
constexpr bool mayYieldNoReply()
{
    return std::is_same_v<typename Kind::Reply, ParameterSearchReply>
        || std::is_same_v<typename Kind::Reply, ReplyUserFunctionStatus>;
}

template <typename Kind>
void decodeAs(uint8_t type, const ByteVector& payload, ByteScanner& fields)
{
    const std::unique_ptr<Packet> packet = makePacket(requestFor<Kind>(fields));
    (void)packet->toRaw(packet->request.get());
    (void)packet->requestToString(packet.get());
    if constexpr (Kind::AwaitsReply) {
        packet->fromRaw(packet.get(), type, payload, packet->request.get());
        const RecvType* reply = packet->reply.get();
        if (!reply) {
            if (!mayYieldNoReply<Kind>() || type != Kind::Reply::Type)
                std::abort();
            return;
        }
        if (reply->status < RecvType::Decoded || reply->status > RecvType::Refused)
            std::abort();
        const bool statusReply = type == GenericStatusResponse::Type || type == ProgrammingStatus::Type;
        if (type != Kind::Reply::Type && !statusReply
            && (reply->status != RecvType::WrongReplyType || !reply->gsr
                || reply->gsr->status != RecvType::WrongReplyType))
            std::abort();
        (void)isReplyOk(packet->reply);
        (void)packet->replyToString(packet.get());
        // A second decode replaces the first; copies and moves carry it.
        packet->fromRaw(packet.get(), type, payload, packet->request.get());
        Packet copy(*packet);
        Packet moved(std::move(copy));
        (void)moved.takeReply<typename Kind::Reply>();
    }
}

using Decoder = void (*)(uint8_t, const ByteVector&, ByteScanner&);

template <typename... Kinds>
constexpr std::array<Decoder, sizeof...(Kinds)> decodersOf(std::tuple<Kinds...>*)
{
    return {&decodeAs<Kinds>...};
}

constexpr auto decoders = decodersOf(static_cast<AllRequestKinds*>(nullptr));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const Decoder decode = decoders[data[0] % decoders.size()];
    const uint8_t type = data[1];
    ByteScanner fields(data + 2, 4);
    const ByteVector payload(data + 6, data + size);
    decode(type, payload, fields);
    (void)GenericStatusResponse::decode(payload);
    (void)ProgrammingStatus::decode(payload);
    const Blobs::CentralDirectory directory = Blobs::CentralDirectory::decode(payload);
    (void)Blobs::CentralDirectory::toString(&directory);
    const std::optional<Blobs::NapiTableData> table = Blobs::NapiTableData::decode(payload.data(), payload.size());
    if (table && table->writableBytes() && Blobs::NapiTableData::decode(*table->writableBytes()) != table)
        std::abort(); // what a writer accepts decodes back
    return 0;
}
