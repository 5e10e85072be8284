/*
 * Presents two pairs of stored motion selectors as one value, with the seating input type deciding
 * which pair is active. Reading takes the value and most properties from the active pair's first
 * selector; a choice is written to both selectors of that pair, and the other pair is marked as
 * not in use. While those writes run, m_updating keeps the update and property hooks from reading
 * a half-written state.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingMotion.h"

#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/kinds/SeatingPairs.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;

// The first stored selector in use; null with another input type or without it.
std::shared_ptr<Parameter> sourceSelector(const SeatingPairs& pairs)
{
    const std::optional<int> active = pairs.activeIndex();
    return active ? pairs.stored(SeatingPairs::motion[size_t(*active)][0]) : nullptr;
}

} // namespace

void Parameter_Enum_SeatingMotion::applyValue(ScalarData& data, uint32_t value)
{
    data.value = ScalarValue::fromRaw(int32_t(value));
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const SeatingPairs pairs(set.get(), pid().prefix());
    if (const std::optional<int> active = pairs.activeIndex()) {
        // Covers all the stored writes and ends before the validation. Without it, an update set
        // off by the first write could read the pair while its two selectors still differ.
        const SeatingWriteScope writing(m_updating);
        for (uint32_t baseId : SeatingPairs::motion[size_t(*active)])
            pairs.write(baseId, data.value);
        // The pairs have index 0 and 1, so 1 - active is the other one. doValidate demands this
        // marker there.
        for (uint32_t baseId : SeatingPairs::motion[size_t(1 - *active)])
            pairs.write(baseId, ScalarValue::fromRaw(int32_t(SeatingPairs::notInUse)));
    }
    // Has to follow the writes, because it judges the stored selectors and not data.value.
    data.validity = doValidate(set.get());
    // The modified state comes from the stored selectors of both pairs: 1 if any of them is
    // modified, otherwise 0.
    if (set)
        data.dirtyOverride = pairs.anyModified(SeatingPairs::motion) ? 1 : 0;
}

void Parameter_Enum_SeatingMotion::doFinaliseHook()
{
    // The same items as the stored selectors.
    setEnumItemsHook(enumItemsHookFor(EnumItemsProvider::SeatingInputs, *this));
}

void Parameter_Enum_SeatingMotion::doUpdateWordValueHook(ScalarData& data, Parameter*, const ParameterPropertyRoles*)
{
    if (m_updating)
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set) {
        data.validity = doValidate(nullptr);
        return;
    }
    const SeatingPairs pairs(set.get(), pid().prefix());
    // With no selector in use the value stays as it was, but validity and modified state are still
    // brought up to date.
    if (const std::shared_ptr<Parameter> source = sourceSelector(pairs)) {
        data.value = source->wordValue();
        data.writtenValue = source->writtenWordValue();
    }
    data.validity = doValidate(set.get());
    data.dirtyOverride = pairs.anyModified(SeatingPairs::motion) ? 1 : 0;
}

void Parameter_Enum_SeatingMotion::doPropertiesHook(ParameterProperties& properties) const
{
    if (m_updating)
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const SeatingPairs pairs(set.get(), pid().prefix());
    const std::shared_ptr<Parameter> source = sourceSelector(pairs);
    // Without a selector to mirror, the properties keep what they had.
    if (!source)
        return;
    updatePropertyIfChanged(properties, Role::DisplayValue, source->property(Role::DisplayValue).toInt());
    for (const Role role : {Role::AllEnumItems, Role::SelectableEnumItems})
        setItemsProperty(properties, role, source->property(role).value<EnumItems>());
    // Both must hold: the selector can be valid by itself while the pairs contradict each other.
    updatePropertyIfChanged(properties, Role::Valid, isValid() && source->property(Role::Valid).toBool());
    updatePropertyIfChanged(properties, Role::DefaultValue, source->property(Role::DefaultValue).toString());
    updatePropertyIfChanged(properties, Role::CanBeDefaulted, source->property(Role::CanBeDefaulted).toBool());
}

// Checks in order that the type exists, that both selectors of the used pair exist and are valid,
// that they agree, and that the other pair is out of use. The first failure decides the result.
Validity Parameter_Enum_SeatingMotion::doValidate(const ParameterSet_ParameterInterface* set) const
{
    if (!set)
        return Validity::Orphan;
    const SeatingPairs pairs(set, pid().prefix());
    const std::optional<uint32_t> type = pairs.inputType();
    if (!type)
        return Validity::ControlledNotFound;
    // Type 2 uses neither pair for the result: the stored selectors are validated again, but what
    // they report does not count here.
    if (*type == 2) {
        for (const SeatingPairs::Pair& pair : SeatingPairs::motion) {
            for (uint32_t baseId : pair) {
                if (const std::shared_ptr<Parameter> stored = pairs.stored(baseId))
                    stored->validate(nullptr);
            }
        }
        return Validity::Valid;
    }
    // Also keeps the indexing below in range, as only types 0 and 1 have a pair and 1 - type would
    // wrap for a larger unsigned value.
    if (*type > 1)
        return Validity::Valid;
    const SeatingPairs::Pair& used = SeatingPairs::motion[*type];
    std::shared_ptr<Parameter> selectors[2];
    for (size_t i = 0; i < 2; ++i) {
        selectors[i] = pairs.stored(used[i]);
        if (!selectors[i])
            return Validity::ControlledNotFound;
        if (!selectors[i]->isValid())
            return Validity::ControlledIssue;
    }
    // Selectors holding 5 and 5 pass; 5 and 6 are inconsistent, even though each is valid alone.
    if (selectors[0]->wordValue() != selectors[1]->wordValue())
        return Validity::ControlledInconsistent;
    for (uint32_t baseId : SeatingPairs::motion[1 - *type]) {
        const std::shared_ptr<Parameter> other = pairs.stored(baseId);
        // A missing selector is tolerated in the unused pair, unlike in the used one. With type 0
        // this looks at pair 1.
        if (other && other->wordValue().raw() != int32_t(SeatingPairs::notInUse))
            return Validity::ControlledInconsistent;
    }
    return Validity::Valid;
}

} // namespace Kivo
