#pragma once

#include "comms/messages/MessageCatalogue.h"
#include "comms/messages/SendType.h"

#include <type_traits>

namespace KivoComms {

// Whether a request kind has payload fields (and so an encodePayload
// overload) or always sends an empty payload.
enum class Payload { Fields, None };

// The base of every request kind: a SendType whose head comes from the
// message catalogue row of TypeByte, and the kind's expected reply struct
// (void for a kind that awaits no reply). The packet templates read:
//   Kind::Type, Kind::Reply, Kind::HasPayload, Kind::AwaitsReply.
// A kind with payload fields provides, next to its struct,
//   ByteVector encodePayload(const Kind&);
// and a kind whose reply is neither the general nor the programming status
//   std::unique_ptr<Kind::Reply> decodeReply(const ByteVector&, const Kind&);
// which returns the reply with decode status 0, or 3 when the payload is
// unusable, or no reply at all where its format says so.
// Plain data, as SendType.
template <uint8_t TypeByte, typename ReplyKind, Payload PayloadKind = Payload::Fields>
struct RequestKind : SendType
{
    static constexpr uint8_t Type = TypeByte;
    using Reply = ReplyKind;
    static constexpr bool HasPayload = PayloadKind == Payload::Fields;
    static constexpr bool AwaitsReply = !std::is_void_v<ReplyKind>;

    static_assert(catalogueIndex(TypeByte) < messageCatalogueSize,
                  "every request kind has a row in the message catalogue");
    static constexpr CatalogueEntry entry = messageCatalogue[catalogueIndex(TypeByte)];

    static constexpr uint8_t expectedReplyType()
    {
        if constexpr (std::is_void_v<ReplyKind>)
            return NoReplyType;
        else
            return ReplyKind::Type;
    }
    static_assert(expectedReplyType() == entry.replyType, "the reply struct is the one the catalogue names");
    static_assert(AwaitsReply == (entry.timeoutMs != 0), "only kinds that await no reply have time-out 0");

protected:
    RequestKind()
        : SendType(TypeByte, entry.timeoutMs, entry.resendAllowed)
    {
    }
};

} // namespace KivoComms
