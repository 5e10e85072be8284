#pragma once

#include "KivoCommon/NapiTableData.h"

#include <cstdint>
#include <map>
#include <vector>

// Fixed control-input knowledge of the program: the slot map. A slot is the
// virtual base id of a rule cell parameter of a control input; its virtual
// input id is the channel's control-I/O base id + slotIndex(position, band)
// (see VirtualId.h). Built once at start-up, read-only afterwards, so
// concurrent readers need no lock.
namespace Kivo::ControlIO::QDXData {

struct SlotEntry
{
    uint8_t band = 0;
    uint8_t position = 0;            // 0..5 inside the band
    std::vector<int32_t> inputTypes; // the input types whose rule cells use the slot
};

// The forty slots, by slot id.
const std::map<uint32_t, SlotEntry>& slotMap();

bool isSlot(uint32_t slot);
// Position and band of a slot; 0 for an id that is not a slot.
unsigned slotPosition(uint32_t slot);
unsigned slotGroup(uint32_t slot);

// The slots, ascending, whose rule cells serve the input type and whose
// parameter the chair's NAPI table carries (by the metadata database's NAPI
// versions of the slot; a slot without them is left out).
std::vector<uint32_t> slotsForInputType(uint32_t inputType, const KivoComms::Blobs::NapiTableData& napiTable);

// A copy of the derived parameters that the control-I/O NAPI implies ({2}).
std::vector<uint32_t> impliedDerivedParameters();

} // namespace Kivo::ControlIO::QDXData
