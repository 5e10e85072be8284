#include "comms/messages/Packet.h"

namespace KivoComms {

Packet::Packet(const Packet& source)
    : valid(source.valid)
    , toRaw(source.toRaw)
    , fromRaw(source.fromRaw)
    , copy(source.copy)
    , move(source.move)
{
    if (copy)
        copy(this, source);
}

Packet::Packet(Packet&& source)
    : toRaw(std::move(source.toRaw))
    , fromRaw(std::move(source.fromRaw))
    , copy(std::move(source.copy))
    , move(std::move(source.move))
{
    // A moved-from std::function is only "valid but unspecified": empty them.
    source.toRaw = nullptr;
    source.fromRaw = nullptr;
    source.copy = nullptr;
    source.move = nullptr;
    if (move)
        move(this, std::move(source));
}

} // namespace KivoComms
