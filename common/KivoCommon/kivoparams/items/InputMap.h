#pragma once

#include "KivoCommon/qdx/ChannelInstance.h"

#include <cstdint>
#include <vector>

// Fixed control-input knowledge of the program: per input type, the channel
// features it needs, the input port modes that belong to it and the hardware
// variants (variant index, module key) one of which the channel must sit on.
// Input types 3 and 4 have no entry. Built once, read-only afterwards, so
// concurrent readers need no lock.
namespace Kivo::ControlIO {

struct InputMapEntry
{
    uint32_t featureMask = 0;
    int32_t defaultPortMode = 0;
    std::vector<int32_t> portModes;
    std::vector<KivoQdxChannels::ChannelVariant> variants; // empty: any channel
};

// By input type, ascending.
const std::vector<std::pair<int32_t, InputMapEntry>>& inputMap();

// The default port mode of the input type (the key of its option-table
// defaults); 0 without an entry.
int32_t optionTableKey(int32_t inputType);
// The first input type, ascending, whose port modes hold the mode; 0 when none does.
int32_t inputTypeForPortMode(int32_t inputPortMode);
// The input port modes of the input type; empty without an entry.
std::vector<int32_t> inputMapList(int32_t inputType);
// The variants it requires; empty without an entry or requirement.
std::vector<KivoQdxChannels::ChannelVariant> inputMapSecondList(int32_t inputType);
// The input types, ascending, whose feature mask lies within features (0
// always does).
std::vector<int32_t> keysCoveredByMask(uint32_t features);

} // namespace Kivo::ControlIO
