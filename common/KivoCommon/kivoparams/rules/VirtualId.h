#pragma once

#include <cstdint>

// Virtual inputs and outputs of the control-input rules: 16-bit ids that
// the metadata database describes (base id, channel, NAPIs). The ids
// 0xF800..0xFFFD are links between rules: never a row of the database,
// never on a channel, and their own base id.
//
// Value types and free functions, reentrant.
namespace Kivo::ControlIO {

enum VIDRole : uint8_t {
    VIDRole_Input = 0,
    VIDRole_Output = 1, // any non-zero role reads as output
};

struct VirtualId
{
    VIDRole role = VIDRole_Input;
    uint16_t id = 0;

    constexpr VirtualId() = default;
    constexpr VirtualId(VIDRole r, uint16_t i)
        : role(r)
        , id(i)
    {
    }

    constexpr bool isInput() const { return role == VIDRole_Input; }
    constexpr bool operator==(const VirtualId& other) const
    {
        return isInput() == other.isInput() && id == other.id;
    }
    constexpr bool operator!=(const VirtualId& other) const { return !(*this == other); }
};

constexpr uint16_t firstLinkId = 0xF800;
constexpr uint16_t lastLinkId = 0xFFFD;

constexpr bool isLinkId(uint16_t id)
{
    return id >= firstLinkId && id <= lastLinkId;
}

// Offset of a control-input slot inside its channel's block of virtual
// inputs: six slots per band.
constexpr unsigned slotIndex(unsigned position, unsigned band)
{
    return position + 6 * band;
}

} // namespace Kivo::ControlIO
