/*
 * Mirrors the stored port mode 160 into the virtual parameter 2 of the same prefix and back, and
 * answers which port mode a channel has or should have. A change on either side is copied only
 * when the word values differ, which ends the round trip after one step. The free functions work
 * on any set and prefix. A mode from computeInputPortMode that is written to parameter 2 reaches
 * 160 through doValueChangedHook.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"

#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/items/OptionTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_FailSafe.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_NormallyClosed.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_StabilityChecking.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"

namespace Kivo::ControlIO {

namespace {

constexpr uint32_t storedPortModeId = 160;
constexpr uint32_t portModeId = 2;
constexpr uint32_t failSafeId = 100038;
constexpr uint32_t stabilityCheckingId = 100039;
constexpr uint32_t normallyClosedId = 100040;
// The port mode of a channel that carries no parameters of its own.
constexpr uint32_t parameterlessChannelPortMode = 3;

// The switch's value when the set has it as that class; absent otherwise.
template<typename Switch>
Option switchValue(const ParameterSet_ParameterInterface& set, uint32_t baseId, uint8_t prefix)
{
    const std::shared_ptr<Parameter> found = set.findParameter(PId(baseId, prefix, true));
    // A cast of a null pointer gives null, so a missing parameter and one of another class both
    // count as absent.
    if (!dynamic_cast<const Switch*>(found.get()))
        return std::nullopt;
    // A switch that is present but off gives 0, which is not the same as absent: the row search
    // receives the two as different options.
    return uint8_t(found->wordValue().toBool() ? 1 : 0);
}

} // namespace

void Parameter_Enum_InputPortMode::doFinaliseHook()
{
    setEnumItemsHook(enumItemsHookFor(EnumItemsProvider::InputPortMode, *this));
}

void Parameter_Enum_InputPortMode::doUpdateHook(Parameter* changed, const ParameterPropertyRoles*)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const std::shared_ptr<Parameter> stored = set->findParameter(PId(storedPortModeId, pid().prefix(), false));
    if (!stored)
        return;
    if (!changed) {
        // A general refresh copies the chair's value, also when it is the same.
        setWordValue(stored->wordValue());
        return;
    }
    // Compared by identity, so only the stored 160 of this very prefix passes.
    if (changed != stored.get())
        return;
    if (const std::optional<ScalarValue> value = differingValue(*stored, *this))
        setWordValue(*value);
}

void Parameter_Enum_InputPortMode::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // After a copy from 160 both values are equal and nothing goes back. The optional serves only
    // as a test here; the value written is this parameter's own.
    const std::shared_ptr<Parameter> stored = set->findParameter(PId(storedPortModeId, pid().prefix(), false));
    if (stored && differingValue(*this, *stored))
        stored->setWordValue(wordValue());
}

std::shared_ptr<Parameter_Enum_InputPortMode> findChannelVirtualParameter2(const ParameterSet_ParameterInterface& set,
                                                                          uint8_t prefix)
{
    // The cast turns a parameter of another class into null, so notNull catches that case together
    // with a missing one.
    return notNull(
        std::dynamic_pointer_cast<Parameter_Enum_InputPortMode>(set.findParameter(PId(portModeId, prefix, true))),
        "input port mode parameter");
}

uint32_t channelVirtualParameter2Value(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    const std::shared_ptr<Parameter_Enum_InputPortMode> portMode = findChannelVirtualParameter2(set, prefix);
    // A set port mode wins over the remembered one. With the port at 0 and an entry holding 12,
    // the result is 12.
    if (isEnumValueSet(*portMode))
        return portMode->currentItemValue();
    const std::optional<RuleMetadataEntry> remembered = entryFor(*findRuleMetadataParameter(set), prefix);
    return remembered ? remembered->portMode.toUInt() : 0;
}

uint32_t computeInputPortMode(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    const std::optional<KivoQDX::ChannelInstance> channel = KivoQDX::instance().channelInstance(prefix);
    // Only a known channel without parameters stops here; a prefix with no channel instance goes
    // on to the row search.
    if (channel && !channel->hasParameters)
        return parameterlessChannelPortMode;
    const std::shared_ptr<Parameter> inputType =
        notNull(set.findParameter(PId(controlInputTypeId, prefix, true)), "control input type parameter");
    // For example, type 9 with fail-safe on, no stability-checking switch and normally-closed off
    // searches with 9, 1, absent and 0.
    const std::optional<int32_t> mode =
        findOptionRow(int32_t(inputType->wordValue().toUInt()),
                      switchValue<Parameter_Bool_FailSafe>(set, failSafeId, prefix),
                      switchValue<Parameter_Bool_StabilityChecking>(set, stabilityCheckingId, prefix),
                      switchValue<Parameter_Bool_NormallyClosed>(set, normallyClosedId, prefix));
    return mode ? uint32_t(*mode) : 0;
}

std::optional<ScalarValue> differingValue(const Parameter& a, const Parameter& b)
{
    // Callers must test the optional and not the value in it: a at 0 and b at 4 gives a present 0.
    if (a.wordValue() == b.wordValue())
        return std::nullopt;
    return a.wordValue();
}

bool isEnumValueSet(const Parameter_Enum& parameter)
{
    return parameter.currentItemValue() != 0;
}

} // namespace Kivo::ControlIO
