/*
 * Judges from the rules blob whether the stop patterns hold on a channel. The channel's input type
 * gives the slots, each slot's rule cell gives a virtual input, and the patterns of that input
 * give the slot's state. The states of the decided slots are then condensed into one value.
 * Nothing is stored, so each call reads the current parameters again.
 */
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingState.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace Kivo::ControlIO {

namespace {

using Kind = KivoQdxRules::RulePatternKind;

// Must stay equal to the list that withStopPatternsApplied appends; otherwise patterns it has just
// written would count as foreign here.
constexpr uint16_t stopConditions[] = {1, 2, 768};

// Searches without relying on order, because a former Simple pattern can carry {767, 1, 2, 768}.
// That list lacks nothing, while {1, 2} lacks 768.
bool lacksAStopCondition(const RulePattern& pattern)
{
    const std::vector<uint16_t>& negated = pattern.negatedConditions;
    return std::any_of(std::begin(stopConditions), std::end(stopConditions), [&negated](uint16_t condition) {
        return std::find(negated.begin(), negated.end(), condition) == negated.end();
    });
}

// A pattern that would act while the stop patterns are meant to hold.
bool isForeign(const RulePattern& pattern)
{
    switch (pattern.kind) {
    case Kind::Unknown:
    case Kind::Simple:
        return true;
    case Kind::Else:
        return lacksAStopCondition(pattern);
    // An If pattern is not held against the slot, whatever its condition.
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<Parameter_Enum_InputType> inputTypeOfChannel(const ParameterSet_ParameterInterface& set,
                                                             uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_Enum_InputType>(set.findParameter(PId(controlInputTypeId, prefix, true)));
}

std::optional<VirtualId> slotCellInput(const ParameterSet_ParameterInterface& set, uint32_t slot, uint8_t prefix)
{
    const std::shared_ptr<Parameter_NewRuleCell> cell = findRuleCell(set, slot, prefix);
    if (!cell)
        return std::nullopt;
    return VirtualId(VIDRole_Input, cell->virtualId());
}

SlotStopState stopPatternStateOfSlot(const ParameterSet_ParameterInterface& set, uint32_t slot, uint8_t prefix)
{
    const std::optional<VirtualId> input = slotCellInput(set, slot, prefix);
    if (!input)
        return SlotStopState::Undecided;
    const RulePatternSet patterns = patternsOfInput(set, input->id);
    const std::array<RulePattern, 3> stops = stopDrivingAndSeatingPatterns(input->id);
    const bool complete = std::all_of(stops.begin(), stops.end(),
                                      [&patterns](const RulePattern& stop) { return containsPattern(patterns, stop); });
    const bool foreign = std::any_of(patterns.begin(), patterns.end(), &isForeign);
    // The first slot has to hold A, B and C itself, so with no patterns at all it is NotComplete,
    // not Undecided.
    if (QDXData::slotPosition(slot) == 0)
        return complete && !foreign ? SlotStopState::Complete : SlotStopState::NotComplete;
    // std::all_of is true for an empty range, so a further slot without patterns ends up Undecided
    // as well.
    const bool onlyIf = std::all_of(patterns.begin(), patterns.end(),
                                    [](const RulePattern& pattern) { return pattern.kind == Kind::If; });
    if (onlyIf)
        return SlotStopState::Undecided;
    // At least one pattern is not an If at this point. If none is foreign, those are Else patterns
    // that carry all three stop conditions.
    return foreign ? SlotStopState::NotComplete : SlotStopState::Complete;
}

uint32_t channelInputCheck100036(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    const std::shared_ptr<Parameter_Enum_InputType> type = inputTypeOfChannel(set, prefix);
    if (!type)
        return 0;
    // Undecided slots are left out, so they can neither cause a disagreement nor settle the
    // answer.
    std::vector<SlotStopState> decided;
    for (uint32_t slot : QDXData::slotsForInputType(type->currentItemValue(), set.napiTable())) {
        const SlotStopState state = stopPatternStateOfSlot(set, slot, prefix);
        if (state != SlotStopState::Undecided)
            decided.push_back(state);
    }
    if (decided.empty())
        return 0;
    // Finds the first two neighbours that differ, and a mixed list must have such a pair:
    // Complete, Complete, NotComplete gives 2. Past this test the first element speaks for all.
    if (std::adjacent_find(decided.begin(), decided.end(), std::not_equal_to<>()) != decided.end())
        return 2;
    return decided.front() == SlotStopState::Complete ? 1 : 0;
}

} // namespace Kivo::ControlIO
