#pragma once

#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/RulePattern.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

// The patterns of the control-input rules blob (0x800008 at prefix 1) that
// make a control input stop driving and seating while it is active. For a
// slot whose virtual input is i they are three If patterns without negated
// conditions:
//   A  i if 1   -> 35
//   B  i if 2   -> 14
//   C  i if 768 -> 35
// While they are in force the input's other patterns stay out of their way:
// a Simple pattern becomes an Else pattern and every Else pattern carries
// the negated conditions 1, 2 and 768.
//
// Free functions, no state; they run on the parameter set's thread.
class KivoQDX;

namespace Kivo {
class Parameter;
class ParameterSet_ParameterInterface;
} // namespace Kivo

namespace Kivo::ControlIO {

using RulePattern = KivoQdxRules::RulePattern;
// In pattern order (RulePattern::operator<), duplicates dropped.
using RulePatternSet = std::set<RulePattern>;

// A, B and C for the input.
std::array<RulePattern, 3> stopDrivingAndSeatingPatterns(uint16_t input);
// Equal in every field to A, B or C of its own input.
bool isStopDrivingAndSeatingPattern(const RulePattern& pattern);
// Some element has the same kind, output, input, condition and negated conditions.
bool containsPattern(const RulePatternSet& patterns, const RulePattern& pattern);

// The patterns of the blob whose input is the id; none for a blob the
// rules functions cannot read.
RulePatternSet patternsOfInput(const QByteArray& rules, uint16_t input);
// The same on the set's rules blob; none without one.
RulePatternSet patternsOfInput(const ParameterSet_ParameterInterface& set, uint16_t input);

// The input's patterns with the stop patterns in force: Simple patterns
// become Else with 1, 2, 768 appended to their negated conditions, Else
// patterns get them too (sorted, no duplicates), If and Unknown patterns
// stay; a state-activated input also gets A, B and C.
RulePatternSet withStopPatternsApplied(const RulePatternSet& patterns, uint16_t input, bool stateActivated);
// The input's patterns without them: A, B and C go (only on a
// state-activated input; on an event input they are ordinary patterns), and
// each Else pattern is guarded by the conditions of the remaining If
// patterns and its own negated conditions other than 1, 2 and 768. An Else
// left with only 767, or with nothing, becomes Simple.
RulePatternSet withStopPatternsCleared(const RulePatternSet& patterns, bool stateActivated);

// The blob with the patterns of before that after lacks dropped, then those
// of after that before lacks added, in pattern order. None when any edit
// fails: half of a change must never become the chair's rules.
std::optional<QByteArray> replacePatterns(const QByteArray& rules, const RulePatternSet& before,
                                          const RulePatternSet& after);
// The same through a reader of its own (kivo-tool's --db).
std::optional<QByteArray> replacePatterns(KivoQDX& qdx, const QByteArray& rules, const RulePatternSet& before,
                                          const RulePatternSet& after);
RulePatternSet patternsOfInput(KivoQDX& qdx, const QByteArray& rules, uint16_t input);

} // namespace Kivo::ControlIO
