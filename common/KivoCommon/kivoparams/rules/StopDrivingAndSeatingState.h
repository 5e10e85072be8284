#pragma once

#include "KivoCommon/kivoparams/rules/VirtualId.h"

#include <cstdint>
#include <memory>
#include <optional>

// How far the stop patterns (StopDrivingAndSeatingPatterns.h) are in force
// on a control-I/O channel: per input slot of the channel's input type, and
// condensed for the channel. The stop-driving-and-seating setting (100074)
// shows the channel's answer; the rule cells ask it too.
//
// Free functions, no state; they run on the parameter set's thread.
namespace Kivo {
class ParameterSet_ParameterInterface;
} // namespace Kivo

namespace Kivo::ControlIO {

class Parameter_Enum_InputType;

enum class SlotStopState : uint8_t {
    Complete = 0,    // the stop patterns are in force on the slot
    NotComplete = 1, // they are not, or other patterns stand in their way
    Undecided = 2,   // the slot says nothing either way
};

// The set's (100036, prefix, virtual) input type; null when it has none or
// one of another class.
std::shared_ptr<Parameter_Enum_InputType> inputTypeOfChannel(const ParameterSet_ParameterInterface& set,
                                                             uint8_t prefix);

// The virtual input of the slot's rule cell at the prefix; none without the cell.
std::optional<VirtualId> slotCellInput(const ParameterSet_ParameterInterface& set, uint32_t slot, uint8_t prefix);

// From the patterns of the slot's input: the first slot of a band
// (position 0) is Complete only with A, B and C and nothing foreign; any
// other slot is Undecided while it holds only If patterns (or none), else
// Complete unless something is foreign. Foreign: an Unknown or a Simple
// pattern, or an Else pattern that lacks one of the negated conditions 1, 2
// and 768. A slot without its rule cell is Undecided.
SlotStopState stopPatternStateOfSlot(const ParameterSet_ParameterInterface& set, uint32_t slot, uint8_t prefix);

// The channel's value: 0 when no slot of its input type is decided, or the
// decided slots all say NotComplete; 1 when they all say Complete; 2 when
// they disagree. 0 without the channel's input type.
uint32_t channelInputCheck100036(const ParameterSet_ParameterInterface& set, uint8_t prefix);

} // namespace Kivo::ControlIO
