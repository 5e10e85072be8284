#pragma once

#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"

#include <cstdint>

// The pattern algebra behind a rule cell's four term edits. Each edit gives
// the input's new set of patterns; replacePatterns then turns the
// difference into drops and adds on the rules blob.
//
// Free functions, no state; the lookups run on the parameter set's thread.
namespace Kivo {
class ParameterSet_ParameterInterface;
} // namespace Kivo

namespace Kivo::ControlIO {

// The negated condition that keeps an attendant-profile output off a
// control input while the attendant has control.
constexpr uint16_t attendantExclusionCondition = 767;

// How the cell's channel shapes a new term.
struct TermAddContext
{
    // The attendant exclusion applies to (input, output).
    bool guarded = false;
    // The channel's stop-driving-and-seating setting is on: an unconditioned
    // term also keeps clear of 1, 2 and 768.
    bool stopDrivingAndSeatingEnabled = false;
};

// The set with a term (output, input) added; condition 0 means none. With a
// condition every Else gains it and every Simple becomes Else on it; without
// one the new term is Else on the If conditions (and 767 / the stop
// conditions), or Simple when nothing guards it.
RulePatternSet withTermAdded(const RulePatternSet& set, uint16_t output, uint16_t input, uint16_t condition,
                             const TermAddContext& context);
// The set without the pattern; removing the last If on a condition takes that
// condition out of every Else, and an Else left with nothing (or 767 alone)
// becomes Simple.
RulePatternSet withTermRemoved(const RulePatternSet& set, const RulePattern& removed);
// The set with the term's output changed: 767 follows whether the new
// output is guarded; an Else that loses its only 767 becomes Simple.
RulePatternSet withTermOutputChanged(const RulePatternSet& set, const RulePattern& term, uint16_t output,
                                     bool guarded);
// withTermRemoved, then withTermAdded with the term's output and input.
RulePatternSet withTermConditionChanged(const RulePatternSet& set, const RulePattern& term, uint16_t condition,
                                        const TermAddContext& context);

// The input lies on a control-I/O channel (reason 8, feature bit 0x20
// clear), the output's base id is one the attendant may drive, and the
// set's user profile table has the attendant profile (255).
bool attendantExclusionApplies(const ParameterSet_ParameterInterface& set, uint16_t input, uint16_t output);

} // namespace Kivo::ControlIO
