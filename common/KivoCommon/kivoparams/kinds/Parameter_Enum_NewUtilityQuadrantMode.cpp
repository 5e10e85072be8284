/*
 * Shows the output of a rule pattern in the rules blob as an enum mode, and turns a chosen mode
 * back into such a pattern. The blob holds the truth: doUpdateHook caches the patterns that match
 * the quadrant's inputs and the utility function's condition, and doUpdateWordValueHook derives
 * the value from the first of them. Choosing a mode drops the cached patterns, adds at most one
 * new one and writes the blob. The cache must therefore be current before a value is derived or a
 * mode is set.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantMode.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/items/QuadrantTables.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/kivoparams/navigation/UserNavigationOfSet.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

using Role = ParameterPropertyRole;
using KivoQdxRules::RulePatternKind;

constexpr uint16_t userFunctionConditionBase = 256;
constexpr uint8_t utilityPurpose = 3; // Enums::Purpose_Utility

// Null roles count as no value change here.
bool holdsValueRevision(const ParameterPropertyRoles* roles)
{
    return roles && roles->count(Role::ValueRevision) > 0;
}

// A QVariant that holds a ScalarValue is unwrapped by its own type first; other contents go
// through QVariant's conversion.
uint32_t unsignedValue(const QVariant& value)
{
    if (value.userType() == ScalarValue::metaTypeId())
        return value.value<ScalarValue>().toUInt();
    return value.toUInt();
}

const char* const setHookName = "Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantMode::doSetWordValueHook";

} // namespace

// --- patterns and visibility ------------------------------------------------

void Parameter_Enum_NewUtilityQuadrantMode::refreshQuadrantPatterns()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const std::vector<uint16_t> inputs = quadrantInputIds(pid().baseId());
    // The condition is 256 plus the function's id: id 7 gives 263, and a prefix without a utility
    // function gives 256.
    const uint16_t condition = uint16_t(userFunctionConditionBase + utilityFunctionIdAtPrefix(*set, pid().prefix()));
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(*set);
    std::vector<RulePattern> patterns;
    if (rules) {
        for (RulePattern& pattern : KivoQDX::instance().rulePatterns(rules->blobValue())) {
            if (pattern.kind == RulePatternKind::If && pattern.condition == condition
                && std::find(inputs.begin(), inputs.end(), pattern.input) != inputs.end())
                patterns.push_back(std::move(pattern));
        }
    }
    // The cache is replaced even when there is no rules blob, so no stale patterns remain. The
    // matches keep the order in which rulePatterns lists them, which decides the one that
    // firstPatternOutput reports.
    m_quadrantPatterns = std::move(patterns);
}

std::optional<uint16_t> Parameter_Enum_NewUtilityQuadrantMode::firstPatternOutput() const
{
    if (m_quadrantPatterns.empty())
        return std::nullopt;
    return m_quadrantPatterns.front().output;
}

void Parameter_Enum_NewUtilityQuadrantMode::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // A call without a changed parameter passes as a full update. Output changes matter as well,
    // because the visibility falls back on a stored output code when no pattern matches.
    if (changed && !isRulesBlobValueChange(changed, roles) && !isQuadrantOutputValueChange(changed, roles))
        return;
    // The patterns come first, as applicableForQuadrantMode reads them through firstPatternOutput.
    refreshQuadrantPatterns();
    m_visible = applicableForQuadrantMode(*this, *set);
}

void Parameter_Enum_NewUtilityQuadrantMode::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                  const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // Output changes are not let through here: the mode depends on the cached patterns alone. When
    // the hook returns early, the record stays as it was passed in.
    if (!set || (changed && !isRulesBlobValueChange(changed, roles)))
        return;
    const std::optional<uint16_t> output = firstPatternOutput();
    data.value = ScalarValue::fromRaw(output ? quadrantModeIndexOfOutput(*output) : 0);
    // The validity of the value the record carries, not of the one it replaces.
    data.validity = validityOf(set.get(), data.value);
}

// --- choosing a mode -------------------------------------------------------

Parameter::ScalarData Parameter_Enum_NewUtilityQuadrantMode::doSetWordValueHook(const QVariant& value)
{
    // The own value follows the blob (doUpdateWordValueHook): nothing to apply here.
    ScalarData result;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return result;
    const uint32_t modeId = pid().baseId();
    const uint8_t prefix = pid().prefix();
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(*set);
    // The output's id is one above the mode's: mode 100020 belongs to output 100021 at the same
    // prefix.
    const std::shared_ptr<Parameter> output = set->findParameter(PId(modeId + 1, prefix, true));
    if (!rules || !output) {
        qCWarning(logKivoCommon()).noquote() << setHookName << prefix << modeId
                                             << (rules ? "has no output parameter" : "has no rules blob")
                                             << "; the mode is not changed";
        return result;
    }
    const int32_t code = int32_t(output->wordValue().toUInt());
    const int32_t mode = int32_t(unsignedValue(value));
    // A mode without a virtual output gives no target. The old patterns are then dropped and none
    // is added.
    const std::optional<VirtualId> target = quadrantVirtualOutput(code, mode);

    KivoQDX& qdx = KivoQDX::instance();
    QByteArray blob = rules->blobValue();
    // A failed step leaves the running blob as it was; the others still run.
    const auto apply = [&](const KivoQDX::RulesEditResult& edit, const char* step, const RulePattern& pattern) {
        if (edit.result == KivoQDX::OK) {
            blob = edit.blob;
            return;
        }
        qCWarning(logKivoCommon()).noquote() << setHookName << prefix << modeId << step << "of the pattern"
                                             << pattern.input << "->" << pattern.output << "failed with"
                                             << int(edit.result) << "; the rules blob keeps the step undone";
    };
    // All cached patterns go, not just the first one that is shown. The blob parameter is written
    // only after this loop, since its change can bring an update that replaces m_quadrantPatterns.
    for (const RulePattern& pattern : m_quadrantPatterns)
        apply(qdx.dropRulePattern(blob, pattern), "dropping", pattern);

    if (target) {
        bool alternate = usesAlternateQuadrantInput(code, mode);
        // Only a first slot has a sibling output. If that output is absent or its value is 0, the
        // alternate input is taken whatever the output code and mode say.
        if (const std::optional<uint32_t> sibling = quadrantSiblingOutputId(modeId)) {
            const std::shared_ptr<Parameter> second = set->findParameter(PId(*sibling, prefix, true));
            // Without a second output the first slot has both inputs to itself.
            if (!second || second->wordValue().toUInt() == 0)
                alternate = true;
        }
        // A second slot has no alternate input: it drives from its one input
        // (input 0 would be a rule that no slot reads back or drops again).
        int32_t input = quadrantInputId(int32_t(modeId), alternate);
        if (input == 0)
            input = quadrantInputId(int32_t(modeId), false);
        RulePattern pattern;
        pattern.kind = RulePatternKind::If;
        pattern.output = target->id;
        pattern.input = uint16_t(input);
        // This has to be the same sum as in refreshQuadrantPatterns, or the new pattern would not
        // be found again as this quadrant's own.
        pattern.condition = uint16_t(userFunctionConditionBase + utilityFunctionIdAtPrefix(*set, prefix));
        apply(qdx.addRulePattern(blob, pattern), "adding", pattern);
    }
    // One write covers the drops and the addition, so that no state between them is stored in the
    // parameter.
    rules->setBlobValue(blob);
    return result;
}

// --- finalise and properties ---------------------------------------------------

void Parameter_Enum_NewUtilityQuadrantMode::doFinaliseHook()
{
    // An id that is not a quadrant mode keeps the items hook it has.
    if (!isQuadrantModeParameterId(pid().baseId()))
        return;
    // Modes of first slots sit at 100020 + 4k.
    const bool first = quadrantSiblingOutputId(pid().baseId()).has_value();
    setEnumItemsHook(enumItemsHookFor(first ? EnumItemsProvider::FirstQuadrantMode : EnumItemsProvider::SecondQuadrantMode,
                                      *this));
}

void Parameter_Enum_NewUtilityQuadrantMode::doEnumPropertiesHook(ParameterProperties& properties) const
{
    // Hidden follows m_visible as the last doUpdateHook left it; the rules are not read again
    // here.
    updateBoolProperty(*this, properties, Role::Hidden, !m_visible);
    updateBoolProperty(*this, properties, Role::Valid, evaluateValidity(nullptr) == Validity::Valid);
}

// --- shared operations ---------------------------------------------------------

uint8_t utilityFunctionIdAtPrefix(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    // The search covers all profiles and does not stop at a match, so the last matching function
    // wins. With none the id stays 0.
    uint8_t id = 0;
    const std::shared_ptr<const KivoSql::UserNavigationTable> table = userNavigationOf(set);
    for (const KivoSql::UserNavigationProfile& profile : table->profiles) {
        for (const KivoSql::UserNavigationFunction& function : profile.functions) {
            if (function.purpose == utilityPurpose && function.prefix == prefix)
                id = function.id;
        }
    }
    return id;
}

bool isRulesBlobValueChange(const Parameter* changed, const ParameterPropertyRoles* roles)
{
    return changed && changed->pid().baseId() == rulesBlobId && holdsValueRevision(roles);
}

bool isQuadrantOutputValueChange(const Parameter* changed, const ParameterPropertyRoles* roles)
{
    return changed && isQuadrantOutputParameterId(changed->pid().baseId()) && holdsValueRevision(roles);
}

bool applicableForQuadrantMode(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    const auto* mode = dynamic_cast<const Parameter_Enum_NewUtilityQuadrantMode*>(&parameter);
    if (!mode)
        return false;
    // A matching pattern decides alone, even if its output is not selectable. Only without one
    // does the stored code count.
    if (const std::optional<uint16_t> output = mode->firstPatternOutput())
        return isSelectableQuadrantOutput(*output);
    // The stored parameter is derived from the output's id, mode id plus one, and is looked up as
    // a non-virtual one. If the set lacks it, the mode is not applicable.
    const uint32_t stored = quadrantStoredParameterId(parameter.pid().baseId() + 1);
    const std::shared_ptr<Parameter> code = set.findParameter(PId(stored, parameter.pid().prefix(), false));
    return code && isSelectableQuadrantOutput(uint16_t(code->wordValue().toUInt()));
}

} // namespace Kivo::ControlIO
