#pragma once

#include "KivoCommon/CommonDefs.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// How many channels of an addable kind a configuration may hold, and who may
// add them, depending on the version of the NAPI that brings the kind.
//
// Rows of one kind are tried in order; the first row that admits the NAPI
// version applies. A kind without an admitting row cannot be added.
//
// Thread affinity: none; value type, and the table is built on first use
// (thread-safe) and never changed.
struct channelPrefixLimits
{
    const char* menuTextId;   // translation id of the add-menu entry
    int32_t napiName;         // the NAPI that must be present
    int32_t accessLevel;      // lowest Enums::Parameter_AccessLevel that may add one
    int32_t maxChannels;      // prefixes 1..maxChannels; also the channel count limit
    int32_t minNapiVersion;   // lowest NAPI version the row applies to
    std::optional<int32_t> extraMinNapiVersion; // a further lower bound, when present

    // True when the row applies to a NAPI of that version.
    bool admits(int32_t napiVersion) const
    {
        return napiVersion >= minNapiVersion
            && (!extraMinNapiVersion || napiVersion >= *extraMinNapiVersion);
    }
};

// Motion, Position, ChairAngle and TriggerAngle, each with its rows in order.
const std::map<CommonDefs::AddRemoveChannelType, std::vector<channelPrefixLimits>>& channelPrefixLimitsTable();

// The first row of the kind that admits the NAPI version; none when the kind
// has no rows or no row admits it.
std::optional<channelPrefixLimits> channelPrefixLimitsFor(CommonDefs::AddRemoveChannelType type,
                                                          int32_t napiVersion);
