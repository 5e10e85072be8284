#pragma once

#include "KivoCommon/kivoparams/rules/VirtualId.h"

#include <cstdint>
#include <optional>
#include <vector>

// Fixed knowledge of the utility quadrants. A utility function drives
// outputs from eight slots; each slot is a mode parameter (even virtual base
// ids 100020..100034) and an output parameter (the odd id after it). Slots
// come in four pairs: the first slot of a pair (modes 100020, 100024, 100028,
// 100032) has two quadrant inputs, an ordinary and an alternate one, the
// second slot one. An output code with mode variants drives one of up to four
// consecutive virtual outputs, chosen by the mode index 1..4.
//
// Constant tables and free functions; reentrant. Lookups by mode or output
// id expect one of the slot ids and give the stated default for any other.
namespace Kivo::ControlIO {

struct QuadrantOutputRow
{
    int32_t outputCode = 0;
    int32_t modeIndex = 0; // 0: the output has no variants
    int32_t virtualOutputBase = 0;
    int32_t virtualOutputOffset = 0;
    int32_t selectable = 0; // 1: a row of an output with mode variants

    uint16_t virtualOutput() const { return uint16_t(virtualOutputBase + virtualOutputOffset); }
};

struct QuadrantInputRow
{
    int32_t quadrantParameterId = 0; // a mode id or the output id of its slot
    bool alternate = false;
    int32_t inputId = 0;
};

// 134 rows: four lighting outputs and two further outputs without variants,
// then four rows (modes 1..4) for each of 32 output codes.
const std::vector<QuadrantOutputRow>& quadrantOutputTable();
// 24 rows: every slot's inputs, once under its mode id and once under its output id.
const std::vector<QuadrantInputRow>& quadrantInputTable();

// Of the row whose virtual output equals the id: its mode index, 0 when none.
int32_t quadrantModeIndexOfOutput(uint16_t virtualOutput);
std::optional<int32_t> quadrantOutputCodeOfOutput(uint16_t virtualOutput);
// The output (role Output) of the row with both values; none when there is none.
std::optional<VirtualId> quadrantVirtualOutput(int32_t outputCode, int32_t modeIndex);
bool isSelectableQuadrantOutput(uint16_t virtualOutput);
bool isSelectableQuadrantOutputCode(int32_t outputCode);
// The input of a slot (by its mode or output id); 0 when none.
int32_t quadrantInputId(int32_t quadrantParameterId, bool alternate);
// A mode's inputs, the ordinary one first; empty for any other id.
std::vector<uint16_t> quadrantInputIds(uint32_t modeId);
// The stored parameter behind an output id (401, 403, ... 415); 0 otherwise.
uint32_t quadrantStoredParameterId(uint32_t outputId);
// The output id of the second slot of a first slot's pair; none for any
// other mode id.
std::optional<uint32_t> quadrantSiblingOutputId(uint32_t modeId);
// The byte when it is 1..4, else 0.
int32_t quadrantModeIndexFromByte(uint8_t value);
// Whether the slot takes its alternate input for this output and mode.
bool usesAlternateQuadrantInput(int32_t outputCode, int32_t modeIndex);
// The output codes with variants but 25600, and the two further outputs.
bool isListedQuadrantOutput(uint16_t value);

bool isQuadrantModeParameterId(uint32_t id);
bool isQuadrantOutputParameterId(uint32_t id);
bool isFirstQuadrantOutputParameterId(uint32_t id);
bool isSecondQuadrantOutputParameterId(uint32_t id);
bool isQuadrantStoredParameterId(uint32_t id);

} // namespace Kivo::ControlIO
