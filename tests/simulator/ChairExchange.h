#pragma once

#include "simulator/SimulatedChair.h"

#include "comms/messages/PacketFunctions.h"
#include "comms/messages/RawPacket.h"

#include <memory>

// Requests handed straight to a simulated chair, without a link, and its
// answers read back with the tool's own reply rule.
namespace ChairExchange {

inline KivoComms::ByteVector frame(uint8_t type, KivoComms::ByteVector payload = {})
{
    return KivoComms::RawPacket(type, std::move(payload)).serialise();
}

template <typename Kind>
KivoComms::ByteVector request(const Kind& kind)
{
    if constexpr (Kind::HasPayload)
        return frame(Kind::Type, encodePayload(kind));
    else
        return frame(Kind::Type);
}

// The reply the tool decodes from the chair's one Send output; null when
// the chair gave anything else.
template <typename Kind>
std::unique_ptr<typename Kind::Reply> exchange(KivoChairSim::SimulatedChair& chair, const Kind& kind)
{
    const KivoChairSim::ChairOutputs outputs = chair.receive(request(kind));
    if (outputs.size() != 1 || outputs[0].kind != KivoChairSim::ChairOutput::Kind::Send)
        return nullptr;
    const KivoComms::RawPacket reply(outputs[0].bytes);
    if (reply.status() != KivoComms::RawPacket::Ok)
        return nullptr;
    KivoComms::Packet packet;
    KivoComms::PacketFunctions::fromRaw<Kind>(&packet, reply.type(), reply.payload(), &kind);
    return packet.template takeReply<typename Kind::Reply>();
}

} // namespace ChairExchange
