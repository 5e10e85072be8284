#pragma once

#include <cstdint>

// The value types of the channel lookups of KivoQDX (known there as
// KivoQDX::ChannelInstance, KivoQDX::ChannelVariant and
// KivoQDX::NapiChannelReason).
//
// A channel instance is named by its channel reason (what kind of channel:
// 5 user profile, 6 seating motion, 8 control-I/O module channel, 10
// joystick, 13 trigger angle, 15 position, 16 chair angle, ...) and its
// prefix, the top byte of the parameter ids of the channel.
//
// Value types, reentrant.
namespace KivoQdxChannels {

// One row of channel_instance.
struct ChannelInstance
{
    int32_t channelReasonId = 0;
    uint8_t prefix = 0;
    uint32_t features = 0;      // feature bits (0x2, 0x4, 0x8, 0x20 are tested elsewhere)
    bool hasParameters = false; // the channel carries parameters of its own
    int32_t accessLevel = 0;    // Enums::Parameter_AccessLevel bits the channel requires

    bool operator==(const ChannelInstance& other) const
    {
        return channelReasonId == other.channelReasonId && prefix == other.prefix && features == other.features
            && hasParameters == other.hasParameters && accessLevel == other.accessLevel;
    }
    bool operator!=(const ChannelInstance& other) const { return !(*this == other); }
};

// A hardware variant (with module key) that carries a channel.
struct ChannelVariant
{
    uint16_t variantIndex = 0;
    uint8_t moduleKey = 0;

    bool operator==(const ChannelVariant& other) const
    {
        return variantIndex == other.variantIndex && moduleKey == other.moduleKey;
    }
};

// One kind of channel that a chair's NAPI table lets the user add.
struct NapiChannelReason
{
    int32_t channelReasonId = 0;
    uint32_t napiName = 0;      // the NAPI type that brings the reason
    uint32_t napiVersion = 0;   // its version in the chair's table
    int32_t maxCount = 0;       // 0: no limits row admits the version (nothing may be added)
    const char* menuTextId = ""; // translation id of the menu entry
    int32_t sortOrder = 0;      // sort order of the reason's metaprofile
    int32_t accessLevel = 0;    // access bits needed to add one
};

} // namespace KivoQdxChannels
