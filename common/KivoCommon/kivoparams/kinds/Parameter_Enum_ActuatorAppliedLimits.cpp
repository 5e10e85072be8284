/*
 * Keeps the value, 0 to 3, in step with the Simple patterns of the set's rules blob: 1 stands for
 * the first limit input of the prefix, 2 for the second and 3 for both. Setting a value replaces
 * the patterns in the blob. doUpdateHook collects them into m_limitPatterns, from which the value
 * and its validity are worked out, so it has to run before doUpdateWordValueHook for the same blob
 * change, or the value would follow old patterns.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_ActuatorAppliedLimits.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/items/ApplicabilityRules.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantMode.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;
using KivoQdxRules::RulePatternKind;
using ControlIO::isRulesBlobValueChange;
using ControlIO::RulePatternSet;
using ControlIO::replacePatterns;

constexpr uint32_t positionControlTypeId = 690;
constexpr uint32_t polarityId = 694;
constexpr uint16_t firstLimitInput = 948;
constexpr uint16_t lastLimitInput = 981;
// The span is wider than the outputs in use: prefixes give 1024 to 1051 and 2160 to 2165. It only
// preselects patterns; doValidateValueHook checks the exact pairs.
constexpr uint16_t firstActuatorOutput = 1024;
constexpr uint16_t lastActuatorOutput = 2165;

bool inRange(uint16_t id, uint16_t first, uint16_t last)
{
    return id >= first && id <= last;
}

// A value change of the stored parameter with that base id at the prefix.
bool isValueChangeAt(const Parameter* changed, const ParameterPropertyRoles* roles, uint32_t baseId, uint8_t prefix)
{
    return changed && changed->pid() == PId(baseId, prefix, false) && roles && roles->count(Role::ValueRevision) > 0;
}

uint32_t unsignedValue(const QVariant& value)
{
    if (value.userType() == ScalarValue::metaTypeId())
        return value.value<ScalarValue>().toUInt();
    return value.toUInt();
}

// The limit a pattern's input stands for: 1 for the first input of a
// channel, 2 for the second, 0 for an id outside the channels' inputs.
uint32_t limitOfInput(uint16_t input)
{
    // The first input of a channel has an even id: 948 gives 1, 949 gives 2, and 970 lies in
    // neither range and gives 0.
    if (inRange(input, 948, 967) || inRange(input, 976, 981))
        return input % 2 == 0 ? 1 : 2;
    return 0;
}

RulePatternSet patternSetOf(const std::vector<KivoQdxRules::RulePattern>& patterns)
{
    return RulePatternSet(patterns.begin(), patterns.end());
}

KivoQdxRules::RulePattern simplePattern(uint16_t output, uint16_t input)
{
    KivoQdxRules::RulePattern pattern;
    pattern.kind = RulePatternKind::Simple;
    pattern.output = output;
    pattern.input = input;
    return pattern;
}

} // namespace

std::optional<std::pair<uint16_t, uint16_t>> actuatorLimitInputs(uint8_t prefix)
{
    // Prefix 1 gives 948 and 949, prefix 10 gives 966 and 967. Prefixes 11 to 14 have outputs but
    // no inputs, so callers must check both functions.
    if (prefix >= 1 && prefix <= 10)
        return std::make_pair(uint16_t(946 + 2 * prefix), uint16_t(947 + 2 * prefix));
    // Prefix 15 gives 976 and 977, prefix 17 gives 980 and 981.
    if (prefix >= 15 && prefix <= 17)
        return std::make_pair(uint16_t(976 + 2 * (prefix - 15)), uint16_t(977 + 2 * (prefix - 15)));
    return std::nullopt;
}

std::optional<std::pair<uint16_t, uint16_t>> actuatorLimitOutputs(uint8_t prefix)
{
    // Prefix 1 gives 1024 and 1025, prefix 14 gives 1050 and 1051.
    if (prefix >= 1 && prefix <= 14)
        return std::make_pair(uint16_t(1022 + 2 * prefix), uint16_t(1023 + 2 * prefix));
    if (prefix >= 15 && prefix <= 17)
        return std::make_pair(uint16_t(2160 + 2 * (prefix - 15)), uint16_t(2161 + 2 * (prefix - 15)));
    return std::nullopt;
}

// --- patterns ------------------------------------------------------------------

std::vector<KivoQdxRules::RulePattern> Parameter_Enum_ActuatorAppliedLimits::collectLimitPatterns() const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const auto inputs = actuatorLimitInputs(pid().prefix());
    const auto outputs = actuatorLimitOutputs(pid().prefix());
    if (!set || !inputs || !outputs)
        return {};
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(*set);
    if (!rules)
        return {};
    std::vector<RulePattern> patterns;
    for (RulePattern& pattern : KivoQDX::instance().rulePatterns(rules->blobValue())) {
        if (pattern.kind != RulePatternKind::Simple)
            continue;
        const bool ownInput = pattern.input == inputs->first || pattern.input == inputs->second;
        const bool ownOutput = pattern.output == outputs->first || pattern.output == outputs->second;
        // One matching side is enough, so a pattern that pairs this channel with another is
        // collected too. At prefix 1, input 948 with output 1026 counts; applyLimits then replaces
        // it and validation answers None.
        if ((ownInput && inRange(pattern.output, firstActuatorOutput, lastActuatorOutput))
            || (ownOutput && inRange(pattern.input, firstLimitInput, lastLimitInput)))
            patterns.push_back(std::move(pattern));
    }
    return patterns;
}

uint32_t Parameter_Enum_ActuatorAppliedLimits::derivedValue() const
{
    // Only the count is looked at here: two patterns on the same input also give 3, and three or
    // more give 0. doValidateValueHook compares the result with the inputs really used and answers
    // None for both.
    if (m_limitPatterns.size() == 2)
        return 3;
    if (m_limitPatterns.size() == 1)
        return limitOfInput(m_limitPatterns.front().input);
    return 0;
}

bool Parameter_Enum_ActuatorAppliedLimits::applyLimits(uint32_t value)
{
    // True also means that there was nothing to write to, as without a set, rules blob or
    // polarity; false is kept for a replacement that failed.
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return true;
    const uint8_t prefix = pid().prefix();
    const auto inputs = actuatorLimitInputs(prefix);
    const auto outputs = actuatorLimitOutputs(prefix);
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(*set);
    const std::optional<uint32_t> polarity = parameterValue(*set, PId(polarityId, prefix, false));
    if (!inputs || !outputs || !rules || !polarity)
        return true;

    // Polarity 0 swaps the outputs: at prefix 1, input 948 goes with output 1025 instead of 1024,
    // and 949 with 1024 instead of 1025.
    const bool crossed = *polarity == 0;
    RulePatternSet wanted;
    if (value == 1 || value == 3)
        wanted.insert(simplePattern(crossed ? outputs->second : outputs->first, inputs->first));
    if (value == 2 || value == 3)
        wanted.insert(simplePattern(crossed ? outputs->first : outputs->second, inputs->second));

    // The patterns last collected are the ones taken out. For value 0 the wanted set is empty, so
    // nothing takes their place.
    const std::optional<QByteArray> blob = replacePatterns(rules->blobValue(), patternSetOf(m_limitPatterns), wanted);
    if (!blob) {
        qCWarning(logKivoCommon()).noquote() << "Kivo::Parameter_Enum_ActuatorAppliedLimits::applyLimits" << prefix
                                             << "could not apply the limits" << value << "; the rules blob is kept";
        return false;
    }
    rules->setBlobValue(*blob);
    return true;
}

// --- hooks ---------------------------------------------------------------------

void Parameter_Enum_ActuatorAppliedLimits::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const uint8_t prefix = pid().prefix();
    // A rules blob change, or a call without a changed parameter, only reads the patterns again;
    // writing here would answer a blob change with another one.
    if (changed && !isRulesBlobValueChange(changed, roles)) {
        if (isValueChangeAt(changed, roles, polarityId, prefix)) {
            // The value stays, but its patterns must move to the other outputs.
            applyLimits(currentItemValue());
        } else if (isValueChangeAt(changed, roles, positionControlTypeId, prefix)) {
            const uint32_t type = changed->wordValue().toUInt();
            // Types 0 and 2 put the default value's limits into the blob; other types write the
            // current ones again.
            applyLimits(type == 0 || type == 2 ? metaData().defaultValue.toUInt() : currentItemValue());
        } else {
            return;
        }
    }
    // Must follow applyLimits, so that the patterns come from the blob as just written.
    m_limitPatterns = collectLimitPatterns();
    m_applicable = applicableByPositionControlType(*this, *set);
}

Parameter::ScalarData Parameter_Enum_ActuatorAppliedLimits::doSetWordValueHook(const QVariant& value)
{
    if (!parameterSet())
        return {};
    // The value comes from the blob: one the blob cannot take is declined.
    if (!applyLimits(unsignedValue(value)))
        return {};
    return Parameter_Enum::doSetWordValueHook(value);
}

void Parameter_Enum_ActuatorAppliedLimits::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                 const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    if (!changed || isRulesBlobValueChange(changed, roles)) {
        data.value = ScalarValue::fromRaw(int32_t(derivedValue()));
    } else if (isValueChangeAt(changed, roles, positionControlTypeId, pid().prefix())) {
        const uint32_t type = changed->wordValue().toUInt();
        if (type != 0 && type != 2)
            return;
        data.value = ScalarValue::fromRaw(int32_t(metaData().defaultValue.toUInt()));
    } else {
        // A polarity change ends here: it alters which outputs are used, not which limits are on.
        return;
    }
    // Calls the hook directly, so a value read from the blob is judged by its patterns and not by
    // the selectable list.
    data.validity = doValidateValueHook(set.get(), data.value);
}

Validity Parameter_Enum_ActuatorAppliedLimits::doValidateValueHook(const ParameterSet_ParameterInterface* set,
                                                                   ScalarValue value) const
{
    const uint32_t wanted = value.toUInt();
    // Without patterns 0 is valid whatever the polarity, even when there is none.
    if (m_limitPatterns.empty())
        return wanted == 0 ? Validity::Valid : Validity::None;
    const uint8_t prefix = pid().prefix();
    const auto inputs = actuatorLimitInputs(prefix);
    const auto outputs = actuatorLimitOutputs(prefix);
    if (!set || !inputs || !outputs)
        return Validity::None;
    // A missing polarity becomes 2, so the test below treats it like an out-of-range one.
    const uint32_t polarity = parameterValue(*set, PId(polarityId, prefix, false)).value_or(2);
    if (polarity > 1)
        return Validity::None;
    const bool crossed = polarity == 0;
    // Collects a bit for each input: at prefix 1 with polarity 1, 948 to 1024 and 949 to 1025 give
    // 1 | 2 = 3, which must equal the value.
    uint32_t used = 0;
    for (const RulePattern& pattern : m_limitPatterns) {
        if (pattern.input == inputs->first) {
            if (pattern.output != (crossed ? outputs->second : outputs->first))
                return Validity::None;
            used |= 1;
        } else if (pattern.input == inputs->second) {
            if (pattern.output != (crossed ? outputs->first : outputs->second))
                return Validity::None;
            used |= 2;
        } else {
            // Reached by a pattern that was collected for its output but has another channel's
            // input.
            return Validity::None;
        }
    }
    return used == wanted ? Validity::Valid : Validity::None;
}

void Parameter_Enum_ActuatorAppliedLimits::doEnumPropertiesHook(ParameterProperties& properties) const
{
    updateBoolProperty(*this, properties, Role::Hidden, !m_applicable);
    // A new polarity or pattern can make an unchanged value invalid, so this is worked out at
    // every property computation.
    updateBoolProperty(*this, properties, Role::Valid, evaluateValidity(nullptr) == Validity::Valid);
}

} // namespace Kivo
