/*
 * Works out how one input's patterns change when the stop patterns come into force or are taken
 * away, and writes such a change to the rules blob. An input's patterns are read from the blob
 * into an ordered set, a new set is derived from it without touching the blob, and replacePatterns
 * then edits a copy of the blob by the difference between the two. The set given as before should
 * therefore come from the same blob, because patterns found in both sets are not edited.
 */
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Kivo::ControlIO {

namespace {

using Kind = KivoQdxRules::RulePatternKind;

constexpr uint16_t attendantExclusion = 767;
// The conditions of A, B and C.
constexpr uint16_t stopConditions[] = {1, 2, 768};
// Paired with stopConditions by index: 1 goes with 35, 2 with 14 and 768 with 35. Both arrays must
// keep the same length and order.
constexpr uint16_t stopOutputs[] = {35, 14, 35};

bool isStopCondition(uint16_t condition)
{
    return std::find(std::begin(stopConditions), std::end(stopConditions), condition) != std::end(stopConditions);
}

// Sorting has to come first because std::unique drops only neighbouring duplicates: {768, 1, 2, 1}
// becomes {1, 2, 768}.
void sortUnique(std::vector<uint16_t>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Takes over only the output and input. The condition stays unset, and the negated conditions are
// replaced, not merged.
RulePattern unconditioned(Kind kind, const RulePattern& from, std::vector<uint16_t> negated)
{
    RulePattern pattern;
    pattern.kind = kind;
    pattern.output = from.output;
    pattern.input = from.input;
    pattern.negatedConditions = std::move(negated);
    return pattern;
}

// Elements of a that b lacks, in pattern order.
std::vector<RulePattern> missingFrom(const RulePatternSet& a, const RulePatternSet& b)
{
    std::vector<RulePattern> out;
    // std::set_difference needs both ranges sorted by the same ordering, which the sets guarantee.
    // Patterns are matched here by that ordering, not by operator==.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

} // namespace

std::array<RulePattern, 3> stopDrivingAndSeatingPatterns(uint16_t input)
{
    std::array<RulePattern, 3> patterns;
    for (size_t i = 0; i < patterns.size(); ++i) {
        // The negated conditions stay empty, so an If pattern with the same condition and output
        // but a guard of its own is not taken for a stop pattern.
        patterns[i].kind = Kind::If;
        patterns[i].input = input;
        patterns[i].condition = stopConditions[i];
        patterns[i].output = stopOutputs[i];
    }
    return patterns;
}

bool isStopDrivingAndSeatingPattern(const RulePattern& pattern)
{
    const std::array<RulePattern, 3> stops = stopDrivingAndSeatingPatterns(pattern.input);
    return std::find(stops.begin(), stops.end(), pattern) != stops.end();
}

bool containsPattern(const RulePatternSet& patterns, const RulePattern& pattern)
{
    // Equality of every field, not the ordering's equivalence (which reads
    // no condition as 65535).
    return std::find(patterns.begin(), patterns.end(), pattern) != patterns.end();
}

RulePatternSet patternsOfInput(const QByteArray& rules, uint16_t input)
{
    return patternsOfInput(KivoQDX::instance(), rules, input);
}

RulePatternSet patternsOfInput(KivoQDX& qdx, const QByteArray& rules, uint16_t input)
{
    RulePatternSet patterns;
    for (const RulePattern& pattern : qdx.rulePatterns(rules)) {
        if (pattern.input == input)
            patterns.insert(pattern);
    }
    return patterns;
}

RulePatternSet patternsOfInput(const ParameterSet_ParameterInterface& set, uint16_t input)
{
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(set);
    return rules ? patternsOfInput(rules->blobValue(), input) : RulePatternSet();
}

RulePatternSet withStopPatternsApplied(const RulePatternSet& patterns, uint16_t input, bool stateActivated)
{
    RulePatternSet result;
    for (const RulePattern& pattern : patterns) {
        std::vector<uint16_t> negated = pattern.negatedConditions;
        switch (pattern.kind) {
        case Kind::Simple:
            // Appended: the Simple pattern's own 767 stays first.
            negated.insert(negated.end(), std::begin(stopConditions), std::end(stopConditions));
            result.insert(unconditioned(Kind::Else, pattern, std::move(negated)));
            break;
        case Kind::Else:
            // Conditions the pattern already had are appended a second time and then dropped: {2,
            // 5} ends as {1, 2, 5, 768}.
            negated.insert(negated.end(), std::begin(stopConditions), std::end(stopConditions));
            sortUnique(negated);
            result.insert(unconditioned(Kind::Else, pattern, std::move(negated)));
            break;
        default:
            result.insert(pattern);
            break;
        }
    }
    // An input that is not state-activated still has its other patterns guarded above; it just
    // gets no stop patterns. Inserting one that is already there changes nothing.
    if (stateActivated) {
        for (const RulePattern& stop : stopDrivingAndSeatingPatterns(input))
            result.insert(stop);
    }
    return result;
}

// Needs two passes: the conditions of all remaining If patterns must be known before the first
// Else pattern is rebuilt. On a state-activated input with A, B, C, an If on 5 and an Else with
// {1, 2, 5, 768}, the first pass keeps the If and the Else and collects 5, and the second rebuilds
// the Else with {5}.
RulePatternSet withStopPatternsCleared(const RulePatternSet& patterns, bool stateActivated)
{
    RulePatternSet kept;
    std::vector<uint16_t> conditions;
    for (const RulePattern& pattern : patterns) {
        if (stateActivated && isStopDrivingAndSeatingPattern(pattern))
            continue;
        kept.insert(pattern);
        if (pattern.kind == Kind::If && pattern.condition)
            conditions.push_back(*pattern.condition);
    }
    RulePatternSet result;
    for (const RulePattern& pattern : kept) {
        if (pattern.kind != Kind::Else) {
            result.insert(pattern);
            continue;
        }
        std::vector<uint16_t> negated = conditions;
        // The filter covers only the pattern's own list. If an If pattern on 1 remains, as on an
        // event input, its 1 is already in the collected conditions and stays a guard.
        std::copy_if(pattern.negatedConditions.begin(), pattern.negatedConditions.end(), std::back_inserter(negated),
                     [](uint16_t condition) { return !isStopCondition(condition); });
        sortUnique(negated);
        // The guard 767 survives the change to Simple, since the list is handed on as it is.
        if (negated.empty() || negated == std::vector<uint16_t>{attendantExclusion})
            result.insert(unconditioned(Kind::Simple, pattern, std::move(negated)));
        else
            result.insert(unconditioned(Kind::Else, pattern, std::move(negated)));
    }
    return result;
}

std::optional<QByteArray> replacePatterns(const QByteArray& rules, const RulePatternSet& before,
                                          const RulePatternSet& after)
{
    return replacePatterns(KivoQDX::instance(), rules, before, after);
}

std::optional<QByteArray> replacePatterns(KivoQDX& qdx, const QByteArray& rules, const RulePatternSet& before,
                                          const RulePatternSet& after)
{
    // Edits go to this copy, so a failure halfway leaves the caller's blob untouched.
    QByteArray blob = rules;
    // Moves the blob on only after a successful edit, so each edit builds on the result of the one
    // before.
    const auto step = [&blob](const KivoQDX::RulesEditResult& edit, const char* what, const RulePattern& pattern) {
        if (edit.result == KivoQDX::OK)
            blob = edit.blob;
        else
            qCWarning(logKivoCommon()).noquote()
                << "Kivo::ControlIO::replacePatterns: could not" << what << "the pattern of input" << pattern.input
                << "to output" << pattern.output << "(result" << int(edit.result) << "); the rules stay as they were";
        return edit.result == KivoQDX::OK;
    };
    // A pattern whose guards changed differs in both directions: its old form is dropped here and
    // its new form is added by the second loop. With equal sets neither loop runs and the blob
    // comes back unchanged, which is not the same as none.
    for (const RulePattern& pattern : missingFrom(before, after)) {
        if (!step(qdx.dropRulePattern(blob, pattern), "drop", pattern))
            return std::nullopt;
    }
    for (const RulePattern& pattern : missingFrom(after, before)) {
        if (!step(qdx.addRulePattern(blob, pattern), "add", pattern))
            return std::nullopt;
    }
    return blob;
}

} // namespace Kivo::ControlIO
