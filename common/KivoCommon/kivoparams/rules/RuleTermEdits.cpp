/*
 * Computes the pattern set that results from adding, removing or changing one rule term; the set
 * passed in is left alone and a new one is returned. An If pattern holds on its condition, and an
 * Else pattern lists the conditions it negates, so adding or removing an If condition also means
 * rewriting the Else patterns. An Else left with nothing to negate but the attendant exclusion
 * becomes Simple, and a Simple becomes Else once a condition is added. Changing a condition is a
 * removal followed by an addition.
 */
#include "KivoCommon/kivoparams/rules/RuleTermEdits.h"

#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Kivo::ControlIO {

namespace {

using Kind = KivoQdxRules::RulePatternKind;
using Conditions = std::vector<uint16_t>;

const Conditions onlyExclusion{attendantExclusionCondition};

// Sorting has to come first, since std::unique drops adjacent duplicates only: {768, 1, 768}
// becomes {1, 768, 768} and then {1, 768}. The fixed order also lets lists with the same
// conditions compare equal.
void sortUnique(Conditions& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The condition stays unset; for an If pattern the caller has to fill it in.
RulePattern unconditioned(Kind kind, uint16_t output, uint16_t input, Conditions negated)
{
    RulePattern pattern;
    pattern.kind = kind;
    pattern.output = output;
    pattern.input = input;
    pattern.negatedConditions = std::move(negated);
    return pattern;
}

// Else on the conditions, or Simple when they are empty or the exclusion alone.
RulePattern elseOrSimple(uint16_t output, uint16_t input, Conditions negated)
{
    // This must be decided before the list is moved away below. A Simple pattern made from the
    // exclusion alone still carries it in its negated list.
    const bool simple = negated.empty() || negated == onlyExclusion;
    return unconditioned(simple ? Kind::Simple : Kind::Else, output, input, std::move(negated));
}

bool isCondition(const RulePattern& pattern, uint16_t condition)
{
    return pattern.kind == Kind::If && pattern.condition && *pattern.condition == condition;
}

} // namespace

RulePatternSet withTermAdded(const RulePatternSet& set, uint16_t output, uint16_t input, uint16_t condition,
                             const TermAddContext& context)
{
    RulePatternSet result;
    // Condition 0 stands for a term without a condition. For any other value the unconditioned
    // patterns must stop applying while it holds: with condition 5, an Else on {1, 2} becomes an
    // Else on {1, 2, 5}, and a Simple becomes an Else that negates 5.
    if (condition != 0) {
        for (const RulePattern& p : set) {
            if (p.kind == Kind::Else) {
                Conditions negated = p.negatedConditions;
                negated.push_back(condition);
                sortUnique(negated);
                result.insert(unconditioned(Kind::Else, p.output, p.input, std::move(negated)));
            } else if (p.kind == Kind::Simple) {
                Conditions negated{condition};
                if (p.negatedConditions == onlyExclusion)
                    negated.push_back(attendantExclusionCondition);
                result.insert(unconditioned(Kind::Else, p.output, p.input, std::move(negated)));
            } else {
                result.insert(p);
            }
        }
        RulePattern added = unconditioned(Kind::If, output, input, context.guarded ? onlyExclusion : Conditions());
        added.condition = condition;
        result.insert(added);
        return result;
    }

    // The new term has to negate each If condition already in the set. With Ifs on 9 and 5 and no
    // context flags it becomes an Else on {5, 9}; with no Ifs it becomes Simple. The existing
    // patterns are copied unchanged.
    Conditions negated;
    if (context.stopDrivingAndSeatingEnabled)
        negated.insert(negated.end(), {1, 2, 768});
    if (context.guarded)
        negated.push_back(attendantExclusionCondition);
    for (const RulePattern& p : set) {
        result.insert(p);
        if (p.kind == Kind::If && p.condition)
            negated.push_back(*p.condition);
    }
    sortUnique(negated);
    result.insert(elseOrSimple(output, input, std::move(negated)));
    return result;
}

RulePatternSet withTermRemoved(const RulePatternSet& set, const RulePattern& removed)
{
    // True when the Else lists need no change: the removed term has no If condition, or another If
    // still uses the same one. When it is false, removed.condition is known to be set, which the
    // dereference further down relies on.
    const bool conditionStays =
        removed.kind != Kind::If || !removed.condition ||
        std::any_of(set.begin(), set.end(),
                    [&](const RulePattern& p) { return !(p == removed) && isCondition(p, *removed.condition); });
    RulePatternSet result;
    for (const RulePattern& p : set) {
        if (p == removed)
            continue;
        if (conditionStays || p.kind != Kind::Else) {
            result.insert(p);
            continue;
        }
        // Removing the If on 5 turns an Else on {5, 9} into an Else on {9}, and an Else on {5}
        // into a Simple.
        Conditions negated;
        std::copy_if(p.negatedConditions.begin(), p.negatedConditions.end(), std::back_inserter(negated),
                     [&](uint16_t c) { return c != *removed.condition; });
        result.insert(elseOrSimple(p.output, p.input, std::move(negated)));
    }
    return result;
}

RulePatternSet withTermOutputChanged(const RulePatternSet& set, const RulePattern& term, uint16_t output,
                                     bool guarded)
{
    RulePattern changed = term;
    changed.output = output;
    Conditions& negated = changed.negatedConditions;
    const bool excluded = std::find(negated.begin(), negated.end(), attendantExclusionCondition) != negated.end();
    if (guarded && !excluded) {
        negated.push_back(attendantExclusionCondition);
    } else if (!guarded && excluded) {
        // Without the exclusion an Else may have nothing left to negate, and it then becomes
        // Simple; an If keeps its kind and condition.
        negated.erase(std::remove(negated.begin(), negated.end(), attendantExclusionCondition), negated.end());
        if (changed.kind == Kind::Else && negated.empty())
            changed = unconditioned(Kind::Simple, changed.output, changed.input, {});
    }
    RulePatternSet result;
    for (const RulePattern& p : set)
        if (!(p == term))
            result.insert(p);
    result.insert(changed);
    return result;
}

RulePatternSet withTermConditionChanged(const RulePatternSet& set, const RulePattern& term, uint16_t condition,
                                        const TermAddContext& context)
{
    // The removal runs first so that the old condition leaves the Else lists before the new one
    // enters. Changing an If from 5 to 7 beside an Else on {5} first yields a Simple and then an
    // Else on {7} next to the new If. Condition 0 turns the term itself into an Else or Simple.
    return withTermAdded(withTermRemoved(set, term), term.output, term.input, condition, context);
}

bool attendantExclusionApplies(const ParameterSet_ParameterInterface& set, uint16_t input, uint16_t output)
{
    constexpr int32_t controlIoReason = 8;
    constexpr uint32_t noExclusionFeature = 0x20;
    constexpr uint8_t attendantProfile = 255;
    static const uint16_t attendantOutputs[] = {0x7400, 0x7401, 0x7402, 0x7403, 0x7500, 0x7837, 0x783F};

    KivoQDX& qdx = KivoQDX::instance();
    const std::optional<KivoQDX::ChannelInstance> channel = qdx.virtualIoChannel(VirtualId(VIDRole_Input, input));
    // An input without a channel, on a channel of another reason, or with the feature bit set
    // rules the exclusion out whatever the output is.
    if (!channel || channel->channelReasonId != controlIoReason || (uint32_t(channel->features) & noExclusionFeature))
        return false;
    // The list is searched for the base id, so an output matches through its base even if its own
    // id is not listed.
    const uint16_t base = qdx.virtualIoBaseId(VirtualId(VIDRole_Output, output));
    if (std::find(std::begin(attendantOutputs), std::end(attendantOutputs), base) == std::end(attendantOutputs))
        return false;
    const UserProfileTable_ParameterInterface* table = set.userProfileTable();
    // The exclusion also needs the attendant profile in the table; without a table the answer is
    // false.
    return table && table->findProfile(attendantProfile);
}

} // namespace Kivo::ControlIO
