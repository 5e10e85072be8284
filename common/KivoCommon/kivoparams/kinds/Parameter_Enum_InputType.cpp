// The input type's items, validation, properties and value hooks. The
// rebuild of the channel's tree part is in Parameter_Enum_InputTypeTree.cpp.
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/VersionList.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/items/InputMap.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingState.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

using Role = ParameterPropertyRole;
using KivoQdxChannels::ChannelVariant;

constexpr uint32_t settleTimeId = 163;
constexpr uint32_t advancedSettingsId = 100075;
// The one type a channel without parameters of its own can have.
constexpr int32_t parameterlessChannelType = 9;

template<typename T>
bool contains(const std::vector<T>& values, const T& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The channel's variants that the chair has; all of them when there is no
// chair to ask.
std::vector<ChannelVariant> presentVariants(const ParameterSet_ParameterInterface* set, uint8_t prefix)
{
    std::vector<ChannelVariant> present;
    for (const ChannelVariant& variant : KivoQDX::instance().channelVariants(prefix)) {
        // Three outcomes: true keeps the variant, false drops it, and no answer keeps it, so an
        // unknown module does not shrink the list of types.
        const std::optional<bool> fitted = set ? set->hasModule(variant.variantIndex, variant.moduleKey) : std::nullopt;
        if (!fitted || *fitted)
            present.push_back(variant);
    }
    return present;
}

// A module of the first firmware, which knows only the types 0, 10 and 11.
bool hasLegacyModule(const ParameterSet_ParameterInterface* set, const std::vector<ChannelVariant>& present)
{
    // Without a set there is no hardware version to ask for, so the types are not narrowed.
    if (!set)
        return false;
    const VersionList firstFirmware = makeVersionList(1, 0, 0, 0);
    for (const ChannelVariant legacy : {ChannelVariant{63, 0}, ChannelVariant{64, 0}}) {
        // The variant must be among the present ones and its hardware major must match the first
        // firmware; one such module is enough to restrict the whole channel.
        if (contains(present, legacy)
            && set->hasModuleWithHardwareMajor(legacy.variantIndex, legacy.moduleKey, firstFirmware) == true)
            return true;
    }
    return false;
}

bool variantsAllow(const std::vector<ChannelVariant>& present, int32_t inputType)
{
    const std::vector<ChannelVariant> required = inputMapSecondList(inputType);
    // An empty list on either side means no restriction. Otherwise one present variant out of the
    // required ones is enough.
    if (required.empty() || present.empty())
        return true;
    return std::any_of(present.begin(), present.end(),
                       [&required](const ChannelVariant& variant) { return contains(required, variant); });
}

// A parked input type stands for the type the input had: 3 and 4 were
// switch inputs, which now are type 9.
bool parkedTypeMatches(uint32_t parked, uint32_t inputType)
{
    if (parked == 3 || parked == 4)
        return inputType == 9;
    return parked == inputType;
}

bool portModeBelongs(uint32_t inputType, uint32_t portMode)
{
    return contains(inputMapList(int32_t(inputType)), int32_t(portMode));
}

void refreshVisibility(const ParameterSet_ParameterInterface& set, PId id)
{
    // A parameter that the set does not hold is skipped, so callers can name ids that exist only
    // for some input types.
    if (const std::shared_ptr<Parameter> parameter = set.findParameter(id))
        parameter->updateVisibility();
}

} // namespace

std::shared_ptr<Parameter_Enum_InputType> findChannelVirtualParameter100036(const ParameterSet_ParameterInterface& set,
                                                                           uint8_t prefix)
{
    return notNull(inputTypeOfChannel(set, prefix), "control input type parameter");
}

// Types 1, 2, 5 and 9 depend on the set's NAPI table, while 3, 4 and everything from 12 up are
// supported outright. The rest, such as 0, 10 and 11, are not: 11 gives false and 12 gives true.
bool supportsStopDrivingAndSeatingFor(uint32_t inputType, const ParameterSet_ParameterInterface& set)
{
    switch (inputType) {
    case 1:
    case 2:
    case 5:
    case 9:
        return Napis::doesConfigurationSupportStopDrivingAndSeating(set.napiTable());
    case 3:
    case 4:
        return true;
    default:
        return inputType > 11;
    }
}

// Checks the type against the port mode in force, which sits in the port-mode parameter while the
// input is enabled and in the rule metadata while it is disabled.
bool inputTypeFitsChannel(const ParameterSet_ParameterInterface& set, uint8_t prefix, uint32_t inputType)
{
    const std::shared_ptr<Parameter_Enum_InputPortMode> portMode = findChannelVirtualParameter2(set, prefix);
    const bool portSet = isEnumValueSet(*portMode);
    const std::optional<RuleMetadataEntry> parked = entryFor(*findRuleMetadataParameter(set), prefix);
    // No input means no trace of one: a parked entry or a port mode other than 0 contradicts type
    // 0.
    if (inputType == 0)
        return !parked && !portSet;
    const std::shared_ptr<Parameter_Bool_EnableInputType> enable = findEnableInputTypeParameter(set, prefix);
    // A channel without an enable switch counts as enabled.
    if (!enable || enable->wordValue().toBool())
        return portModeBelongs(inputType, portMode->currentItemValue());
    // Disabled: the port shows 0, the parked mode is the one in force.
    if (!portSet && parked && parkedTypeMatches(parked->inputType.toUInt(), inputType))
        return portModeBelongs(inputType, parked->portMode.toUInt());
    // Reached when the input is disabled but the port still shows a mode, nothing is parked, or
    // the parked type is a different one. With the port at 0 and type 3 parked, type 9 gets past
    // this point and its parked mode is checked against the list of type 9.
    return false;
}

void Parameter_Enum_InputType::doFinaliseHook()
{
    // The hook lives in this parameter, so it never outlives it.
    setEnumItemsHook([this](const Parameter_Enum*, const std::weak_ptr<ParameterSet_ParameterInterface>&,
                            const EnumItems& items) { return inputTypeItems(items); });
}

// Narrows the definition's items by three filters in turn: the types the channel's feature mask
// covers, the types of the first firmware when such a module is present, and the types the present
// variants allow. An item must pass all three, and the order of the definition is kept. As a side
// effect, the channel's own types are stored in m_allowedInputTypes before the other two filters
// apply.
EnumItems Parameter_Enum_InputType::inputTypeItems(const EnumItems& definitionItems) const
{
    const uint8_t prefix = pid().prefix();
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::optional<KivoQDX::ChannelInstance> channel = KivoQDX::instance().channelInstance(prefix);
    // An unknown channel is treated like one without parameters and gets the single type 9.
    m_allowedInputTypes = channel && channel->hasParameters ? keysCoveredByMask(channel->features)
                                                            : std::vector<int32_t>{parameterlessChannelType};
    const std::vector<ChannelVariant> present = presentVariants(set.get(), prefix);
    const bool legacy = hasLegacyModule(set.get(), present);

    EnumItems offered;
    for (const EnumItem& item : definitionItems) {
        const int32_t type = int32_t(item.value);
        if (!contains(m_allowedInputTypes, type))
            continue;
        if (legacy && type != 0 && type != 10 && type != 11)
            continue;
        if (!variantsAllow(present, type))
            continue;
        offered.push_back(item);
    }
    return offered;
}

Validity Parameter_Enum_InputType::doValidateValueHook(const ParameterSet_ParameterInterface* set,
                                                       ScalarValue value) const
{
    const uint32_t type = value.toUInt();
    // Tested before the set, so these two types give None and not Orphan even without a set.
    if (type == 3 || type == 4)
        return Validity::None;
    if (!set)
        return Validity::Orphan;
    return inputTypeFitsChannel(*set, pid().prefix(), type) ? Validity::Valid : Validity::None;
}

void Parameter_Enum_InputType::doEnumPropertiesHook(ParameterProperties& properties) const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || !treeNodeSource())
        return;
    const bool cellsBusy = slotCellsHoldFixedTerm(*set, currentItemValue(), pid().prefix());
    // Searches all items and not just the selectable ones, since the current value may be one that
    // cannot be picked and its access level is still needed.
    const auto item = std::find_if(allItems().begin(), allItems().end(),
                                   [this](const EnumItem& i) { return i.value == currentItemValue(); });
    const bool levelReached =
        item != allItems().end() && int32_t(AccessLevels::instance()->currentAccessLevel()) >= item->accessLevel;
    // The condition groups as (selectable or level reached). If neither holds, the parameter is
    // read-only whatever the cells hold; if one holds, only busy cells lock it. An item of level 3
    // that is not selectable is thus locked at access level 2 even with free cells.
    const bool readOnly = isSelectable(currentItemValue()) || levelReached ? cellsBusy : true;
    updateBoolProperty(*this, properties, Role::ReadOnly, readOnly);
}

void Parameter_Enum_InputType::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // Reacts only to this parameter's own shown value; updates from other parameters and general
    // refreshes end here.
    if (!set || changed != this || !roles || !roles->count(Role::DisplayValue))
        return;
    // The shown value is a position in the list; -1 means the value is in
    // none of it, which names no type to build.
    const QVariant shown = property(Role::DisplayValue);
    if (!shown.isValid() || shown.toInt() < 0)
        return;
    // Type 0 skips the rebuild, but the visibility refresh below still runs.
    if (isInputTypeSet())
        applyInputType();
    refreshDependentVisibility(*set);
}

// Carries a new type through the channel in a fixed order: remember the enable state, rebuild,
// compute the port mode, store it as live or parked, put the enable state back, then refresh and
// validate.
void Parameter_Enum_InputType::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // Changes made inside an update bracket are left alone here.
    if (!set || updateDepth() > 0)
        return;
    const uint8_t prefix = pid().prefix();
    // Read before applyInputType, because the rebuild can replace or remove the switch and its
    // state would be lost. For the same reason it is looked up again afterwards.
    const std::shared_ptr<Parameter_Bool_EnableInputType> before = findEnableInputTypeParameter(*set, prefix);
    const bool wasEnabled = before && before->wordValue().toBool();

    applyInputType();

    const std::shared_ptr<Parameter_Bool_EnableInputType> after = findEnableInputTypeParameter(*set, prefix);
    const std::shared_ptr<Parameter_Enum_InputPortMode> portMode = findChannelVirtualParameter2(*set, prefix);
    const std::shared_ptr<Parameter_Blob_RuleMetadata> metadata = findRuleMetadataParameter(*set);
    // Computed after the rebuild, since it reads the switches that now exist at the prefix along
    // with the new type.
    const uint32_t mode = computeInputPortMode(*set, prefix);
    // Enabled, or without a switch: the mode goes live and no parked entry may remain. A mode of
    // 12 ends up in the port parameter alone.
    if (!after || after->wordValue().toBool()) {
        removeEntry(*metadata, prefix);
        portMode->setWordValue(ScalarValue::fromRaw(int32_t(mode)));
        // The switch gets the state it had before the type change. Where there was none before,
        // the new switch keeps its own value.
        if (after && before)
            after->setValue(QVariant(wasEnabled));
    } else {
        // Disabled: a mode of 12 is parked together with the type and the port goes to 0. The
        // entry is written first, so channelVirtualParameter2Value finds the new mode as soon as
        // the port reads 0.
        setEntry(*metadata, prefix, RuleMetadataEntry{ScalarValue::fromRaw(int32_t(mode)), wordValue()});
        portMode->setWordValue(ScalarValue::fromRaw(0));
        if (before)
            after->setValue(QVariant(wasEnabled));
    }
    refreshDependentVisibility(*set);
    refreshVisibility(*set, PId(settleTimeId, prefix, false));
    refreshVisibility(*set, PId(advancedSettingsId, prefix, true));
    // Comes last because inputTypeFitsChannel reads the port mode, the parked entry and the enable
    // switch; any earlier, the new type would be judged against the old type's mode.
    validate(set.get());
}

void Parameter_Enum_InputType::refreshDependentVisibility(const ParameterSet_ParameterInterface& set) const
{
    const uint8_t prefix = pid().prefix();
    const std::shared_ptr<Parameter> p168 = set.findParameter(PId(168, prefix, false));
    const std::shared_ptr<Parameter> p167 = set.findParameter(PId(167, prefix, false));
    // 168 and 167 are refreshed as a pair: if either is missing, the other is left as it is. 181
    // does not depend on them.
    if (p168 && p167) {
        p168->updateVisibility();
        p167->updateVisibility();
    }
    refreshVisibility(set, PId(181, prefix, false));
}

} // namespace Kivo::ControlIO
