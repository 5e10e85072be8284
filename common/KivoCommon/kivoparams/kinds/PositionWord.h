#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;

// The word a position keeps per actuator channel (stored 1141 to 1153 at the
// position's prefix), and the ids tied to it:
//
//   bits 0-15   target: an angle or linear travel (signed 16 bits) or a
//               switch target's item value
//   bits 16-23  target kind: the position control type it was made for
//               (1 angle, 2 switch, 3 linear)
//   bits 24-31  sequence order (signed 8 bits)
//
// All bit work is done on unsigned words; the signed fields are read by
// narrowing, never by shifting a negative number.
//
// Free functions and constant tables, reentrant.
namespace PositionWord {

constexpr uint32_t positionControlTypeId = 690;
constexpr uint8_t angleKind = 1;
constexpr uint8_t switchKind = 2;
constexpr uint8_t linearKind = 3;

// One actuator channel a position can drive.
struct Row
{
    uint32_t channelId = 0;      // the stored word
    uint8_t actuatorPrefix = 0;  // where its position control type (690) sits
    uint32_t sequenceOrderId = 0; // the derived (virtual) fields of the word
    uint32_t angleTargetId = 0;
    uint32_t linearTargetId = 0;
    uint32_t switchTargetId = 0;
};

// Rows for actuator prefixes 1 to 10, 15, 16 and 17 (words 1141 to 1153).
const std::array<Row, 13>& rows();
// The row of a stored word id, or of one of the derived ids; null when none.
const Row* rowOfChannel(uint32_t channelId);
const Row* rowOfDerived(uint32_t virtualBaseId);

int32_t target(uint32_t word);
uint8_t targetKind(uint32_t word);
int32_t sequenceOrder(uint32_t word);
// Whether the field takes the number as it is: a target is signed 16 bits,
// an order signed 8 bits. The packers below keep only the low bits.
bool holdsTarget(int32_t targetValue);
bool holdsSequenceOrder(int32_t order);
// The word with the low 8 bits of order in bits 24-31, the rest kept.
uint32_t withSequenceOrder(uint32_t word, int32_t order);
// The word with the kind and the low 16 bits of the target, the order kept.
uint32_t withTarget(uint32_t word, uint8_t kind, int32_t targetValue);

// The row's word at the prefix (a position); null when the set has none.
std::shared_ptr<Parameter> channelAt(const ParameterSet_ParameterInterface& set, const Row& row, uint8_t prefix);
// The word a derived parameter shows a field of; null when its id has no row
// or the set has no such word.
std::shared_ptr<Parameter> channelOfDerived(const ParameterSet_ParameterInterface& set, const PId& derived);
// The row's position control type; none when its 690 does not exist.
std::optional<uint32_t> controlType(const ParameterSet_ParameterInterface& set, const Row& row);
// Whether changed is the row's word at the prefix and its value changed.
bool isWordChange(const Row& row, uint8_t prefix, const Parameter* changed, const ParameterPropertyRoles* roles);
// Hands the whole word to the stored parameter, which takes it as it is.
void writeWord(Parameter& channel, uint32_t word);

} // namespace PositionWord

} // namespace Kivo
