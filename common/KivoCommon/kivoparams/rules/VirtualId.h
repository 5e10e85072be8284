#pragma once

#include <cstdint>

// Virtual inputs and outputs of the control-input rules: 16-bit ids that
// the metadata database describes (base id, channel, NAPIs). The ids
// 0xF800..0xFFFD are links between rules: never a row of the database,
// never on a channel, and their own base id.
//
// Value types and free functions, reentrant (baseId asks the metadata
// database on the caller's thread).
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

// The offset of a channel's pair of rule cells 100076 and 100077 among
// their virtual inputs: 2 x prefix - 1, one less for 100076. With the 868
// the cells add, each prefix owns the inputs 866 + 2 x prefix and 867 + 2 x prefix.
constexpr unsigned ruleCellIdOffset(uint32_t parameterBaseId, uint8_t prefix)
{
    return 2u * prefix - 1u - (parameterBaseId == 100076 ? 1u : 0u);
}

// The base id the metadata database records for the virtual input or
// output; a link id is its own base id.
uint16_t baseId(VirtualId id);

} // namespace Kivo::ControlIO
