/*
 * Converts between a slot's single output code and the blob pattern and stored code that carry it,
 * working from a cached list of the slot's matching patterns. A write goes to the blob and the
 * stored code only; their change notifications bring the value back, first through the cache
 * rebuild in doUpdateHook and then through derivedValue. The value, its validity and the blob
 * edits all read that cache, so it has to be rebuilt after a blob change before the others use it.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantOutput.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/items/QuadrantTables.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantMode.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

using Role = ParameterPropertyRole;
using KivoQdxRules::RulePatternKind;

// Added to the function id to form a pattern's condition: function id 3 gives condition 259.
constexpr uint16_t userFunctionConditionBase = 256;

// Null roles count as no value change.
bool holdsValueRevision(const ParameterPropertyRoles* roles)
{
    return roles && roles->count(Role::ValueRevision) > 0;
}

// A wrapped ScalarValue is unpacked by its own conversion. Anything else goes through QVariant,
// which yields 0 when it cannot convert, and 0 here means that the slot drives nothing.
uint32_t unsignedValue(const QVariant& value)
{
    if (value.userType() == ScalarValue::metaTypeId())
        return value.value<ScalarValue>().toUInt();
    return value.toUInt();
}

RulePatternSet patternSetOf(const std::vector<KivoQdxRules::RulePattern>& patterns)
{
    return RulePatternSet(patterns.begin(), patterns.end());
}

KivoQdxRules::RulePattern ifPattern(uint16_t output, uint16_t input, uint16_t condition)
{
    KivoQdxRules::RulePattern pattern;
    pattern.kind = RulePatternKind::If;
    pattern.output = output;
    pattern.input = input;
    pattern.condition = condition;
    return pattern;
}

// A prefix without a utility function has id 0 and so gives 256.
uint16_t activeCondition(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    return uint16_t(userFunctionConditionBase + utilityFunctionIdAtPrefix(set, prefix));
}

const char* const setHookName = "Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantOutput::doSetWordValueHook";

} // namespace

// --- patterns and the derived value ---------------------------------------------

bool Parameter_Enum_NewUtilityQuadrantOutput::isFirstSlot() const
{
    return isFirstQuadrantOutputParameterId(pid().baseId());
}

// The ids of a pair lie 2 apart because the mode ids sit between them: first slot 100021 has its
// partner at 100023, and 100023 looks back to 100021. A missing partner reads as 0, the same as
// one that drives nothing.
uint32_t Parameter_Enum_NewUtilityQuadrantOutput::partnerValue(const ParameterSet_ParameterInterface& set) const
{
    const uint32_t partner = isFirstSlot() ? pid().baseId() + 2 : pid().baseId() - 2;
    return parameterValue(set, PId(partner, pid().prefix(), true)).value_or(0);
}

std::shared_ptr<Parameter> Parameter_Enum_NewUtilityQuadrantOutput::findStoredCounterpart() const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const uint32_t stored = quadrantStoredParameterId(pid().baseId());
    if (!set || stored == 0)
        return nullptr;
    return set->findParameter(PId(stored, pid().prefix(), false));
}

// Without a set the cache stays as it is; with a set but no rules blob it becomes empty, and the
// value then falls back to the stored output code.
void Parameter_Enum_NewUtilityQuadrantOutput::rebuildMatchedPatterns()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // The input table is asked with the slot's mode id, one below the output id: 100021 asks with
    // 100020.
    const std::vector<uint16_t> inputs = quadrantInputIds(pid().baseId() - 1);
    const uint16_t condition = activeCondition(*set, pid().prefix());
    std::vector<RulePattern> matched;
    if (const std::shared_ptr<Parameter> rules = rulesBlobParameter(*set)) {
        for (RulePattern& pattern : KivoQDX::instance().rulePatterns(rules->blobValue())) {
            // All three tests matter, because a later write replaces every cached pattern. A
            // pattern of another function on the same input has another condition and must not get
            // in here, or choosing an output would remove it.
            if (pattern.kind == RulePatternKind::If && pattern.condition == condition
                && std::find(inputs.begin(), inputs.end(), pattern.input) != inputs.end())
                matched.push_back(std::move(pattern));
        }
    }
    m_matchedPatterns = std::move(matched);
}

// The first pattern wins even when the stored code differs; such a disagreement is left to
// doValidateValueHook.
ScalarValue Parameter_Enum_NewUtilityQuadrantOutput::derivedValue() const
{
    if (!m_matchedPatterns.empty())
        return ScalarValue::fromRaw(quadrantOutputCodeOfOutput(m_matchedPatterns.front().output).value_or(-1));
    const std::shared_ptr<Parameter> stored = findStoredCounterpart();
    return stored ? stored->wordValue() : ScalarValue::fromRaw(0);
}

// --- hooks ---------------------------------------------------------------------

void Parameter_Enum_NewUtilityQuadrantOutput::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    if (!parameterSet())
        return;
    // No changed parameter means a general update. A second slot's change is accepted here from
    // any pair and prefix, since retargetInput works out the input afresh and stops when nothing
    // has to move.
    if (!changed || isRulesBlobValueChange(changed, roles))
        rebuildMatchedPatterns();
    else if (isSecondQuadrantOutputParameterId(changed->pid().baseId()) && holdsValueRevision(roles))
        retargetInput();
}

void Parameter_Enum_NewUtilityQuadrantOutput::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                    const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // A stored code of any slot passes this test. For a foreign one the value is derived again
    // from this slot's own sources, so it comes out the same.
    const bool storedCodeChange =
        changed && changed->pid().isStored() && isQuadrantStoredParameterId(changed->pid().baseId())
        && holdsValueRevision(roles);
    if (changed && !isRulesBlobValueChange(changed, roles) && !storedCodeChange)
        return;
    data.value = derivedValue();
    data.validity = validityOf(set.get(), data.value);
}

Parameter::ScalarData Parameter_Enum_NewUtilityQuadrantOutput::doSetWordValueHook(const QVariant& value)
{
    // The own value follows the blob and the stored code (doUpdateWordValueHook).
    ScalarData result;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return result;
    const uint32_t id = pid().baseId();
    const uint8_t prefix = pid().prefix();
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(*set);
    // Stops before the stored code is touched, so that it does not move on alone while no pattern
    // can follow.
    if (!rules) {
        qCWarning(logKivoCommon()).noquote() << setHookName << prefix << id << "has no rules blob; the output is not changed";
        return result;
    }
    const int32_t code = int32_t(unsignedValue(value));

    RulePatternSet wanted;
    // Code 0 leaves the wanted set empty, so the replacement below only removes the slot's
    // patterns.
    if (code != 0) {
        int32_t mode = 0;
        // A change from one selectable output to another keeps the slot's mode, read from the id
        // just below: with mode 2 at 100020, a new code at 100021 still uses mode 2. Coming from
        // no pattern or from an output without modes starts at 4, and a code that is not
        // selectable uses mode 0.
        if (isSelectableQuadrantOutputCode(code)) {
            mode = 4;
            if (!m_matchedPatterns.empty() && isSelectableQuadrantOutput(m_matchedPatterns.front().output))
                mode = int32_t(parameterValue(*set, PId(id - 1, prefix, true)).value_or(4));
        }
        // An output the table has no row for gets no pattern; its stored code still changes.
        if (const std::optional<VirtualId> output = quadrantVirtualOutput(code, mode)) {
            const bool alternate = (isFirstSlot() && partnerValue(*set) == 0) || usesAlternateQuadrantInput(code, mode);
            int32_t input = quadrantInputId(int32_t(id), alternate);
            // A second slot has no alternate input: a pattern on input 0 would
            // never be read back or dropped again.
            if (input == 0)
                input = quadrantInputId(int32_t(id), false);
            wanted.insert(ifPattern(output->id, uint16_t(input), activeCondition(*set, prefix)));
        }
    }

    // The new blob is worked out completely before anything is written. All cached patterns give
    // way to at most one new pattern.
    const std::optional<QByteArray> blob = replacePatterns(rules->blobValue(), patternSetOf(m_matchedPatterns), wanted);
    if (!blob) {
        qCWarning(logKivoCommon()).noquote() << setHookName << prefix << id << "could not rewrite the pattern of output"
                                             << code << "; the rules blob and the stored output code are kept";
        return result;
    }
    rules->setBlobValue(*blob);
    // Until this second write the new pattern and the old stored code can disagree, which
    // validates as None. The change of the stored code then derives value and validity again.
    if (const std::shared_ptr<Parameter> stored = findStoredCounterpart())
        stored->setWordValue(ScalarValue::fromRaw(code));
    return result;
}

// Moves a first slot's pattern between its normal and its alternate input when the partner starts
// or stops driving something. If the partner goes from 0 to a code, the pattern leaves the
// alternate input, unless its output is one that stays there.
void Parameter_Enum_NewUtilityQuadrantOutput::retargetInput()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || !isFirstSlot() || m_matchedPatterns.empty())
        return;
    const RulePattern& first = m_matchedPatterns.front();
    const bool alternate = partnerValue(*set) == 0 || isListedQuadrantOutput(first.output);
    const uint16_t input = uint16_t(quadrantInputId(int32_t(pid().baseId()), alternate));
    // Stopping when the input already fits avoids a needless blob rewrite on each notification.
    if (input == first.input || !first.condition)
        return;
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(*set);
    if (!rules)
        return;
    // Output and condition are carried over, so only the input changes. If several patterns were
    // cached, this one replaces them all.
    const RulePattern moved = ifPattern(first.output, input, *first.condition);
    const std::optional<QByteArray> blob =
        replacePatterns(rules->blobValue(), patternSetOf(m_matchedPatterns), RulePatternSet{moved});
    if (!blob) {
        qCWarning(logKivoCommon()).noquote() << "Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantOutput::retargetInput"
                                             << pid().prefix() << pid().baseId() << "could not move the pattern to input"
                                             << input << "; the rules blob is kept";
        return;
    }
    rules->setBlobValue(*blob);
    // The cache is set to what was just written, so readers see the moved pattern without parsing
    // the blob again.
    m_matchedPatterns = {moved};
}

void Parameter_Enum_NewUtilityQuadrantOutput::doFinaliseHook()
{
    const uint32_t id = pid().baseId();
    if (isFirstQuadrantOutputParameterId(id))
        setEnumItemsHook(enumItemsHookFor(EnumItemsProvider::FirstQuadrantOutput, *this));
    else if (isSecondQuadrantOutputParameterId(id))
        setEnumItemsHook(enumItemsHookFor(EnumItemsProvider::SecondQuadrantOutput, *this));
}

// Judges the cache against the stored code and ignores both arguments. A first pattern with code 5
// is valid only with 5 stored; without patterns the stored code must exist and be 0. An output
// that has no code is never valid.
Validity Parameter_Enum_NewUtilityQuadrantOutput::doValidateValueHook(const ParameterSet_ParameterInterface*,
                                                                      ScalarValue) const
{
    const std::shared_ptr<Parameter> stored = findStoredCounterpart();
    if (m_matchedPatterns.empty())
        return stored && stored->wordValue().toUInt() == 0 ? Validity::Valid : Validity::None;
    const std::optional<int32_t> code = quadrantOutputCodeOfOutput(m_matchedPatterns.front().output);
    if (!code || !stored)
        return Validity::None;
    return stored->wordValue().toUInt() == uint32_t(*code) ? Validity::Valid : Validity::None;
}

void Parameter_Enum_NewUtilityQuadrantOutput::doEnumPropertiesHook(ParameterProperties& properties) const
{
    updateBoolProperty(*this, properties, Role::Valid, evaluateValidity(nullptr) == Validity::Valid);
}

} // namespace Kivo::ControlIO
