#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_SeatingSpeed.h"

#include "KivoCommon/kivoparams/kinds/SeatingPairs.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;

// The first stored speed in use; null with another input type or without it.
std::shared_ptr<Parameter> sourceSpeed(const SeatingPairs& pairs)
{
    const std::optional<int> active = pairs.activeIndex();
    return active ? pairs.stored(SeatingPairs::speed[size_t(*active)][0]) : nullptr;
}

} // namespace

void Parameter_Q1516_SeatingSpeed::setFromScalar(ScalarData& result, ScalarValue value)
{
    if (value.isNull())
        return;
    snapValue(value);
    result.value = value;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const SeatingPairs pairs(set.get(), pid().prefix());
    // The pair not in use keeps its values.
    if (const std::optional<int> active = pairs.activeIndex()) {
        const SeatingWriteScope writing(m_updating);
        for (uint32_t baseId : SeatingPairs::speed[size_t(*active)])
            pairs.write(baseId, value);
    }
    result.validity = doValidate(set.get());
}

void Parameter_Q1516_SeatingSpeed::doUpdateWordValueHook(ScalarData& data, Parameter*, const ParameterPropertyRoles*)
{
    if (m_updating)
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set) {
        data.validity = doValidate(nullptr);
        return;
    }
    const SeatingPairs pairs(set.get(), pid().prefix());
    if (pairs.inputType()) {
        if (const std::shared_ptr<Parameter> source = sourceSpeed(pairs)) {
            data.value = source->wordValue();
            data.writtenValue = source->writtenWordValue();
        }
        data.dirtyOverride = pairs.anyModified(SeatingPairs::speed) ? 1 : 0;
    }
    data.validity = doValidate(set.get());
}

void Parameter_Q1516_SeatingSpeed::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    if (m_updating)
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const SeatingPairs pairs(set.get(), pid().prefix());
    const std::shared_ptr<Parameter> source = sourceSpeed(pairs);
    if (!source)
        return;
    for (const Role role : {Role::MinValue, Role::MaxValue, Role::CanBeDecremented, Role::CanBeIncremented,
                            Role::CanBeDefaulted, Role::DisplayValue, Role::WrittenDisplayValue, Role::DefaultValue}) {
        const QVariant value = source->property(role);
        if (value.isValid())
            updatePropertyIfChanged(properties, role, value);
    }
    updatePropertyIfChanged(properties, Role::Valid, isValid() && source->property(Role::Valid).toBool());
}

Validity Parameter_Q1516_SeatingSpeed::doValidate(const ParameterSet_ParameterInterface* set) const
{
    if (!set)
        return Validity::Orphan;
    const SeatingPairs pairs(set, pid().prefix());
    const std::optional<uint32_t> type = pairs.inputType();
    if (!type)
        return Validity::ControlledNotFound;
    if (*type > 1)
        return Validity::Valid;
    const SeatingPairs::Pair& used = SeatingPairs::speed[*type];
    const std::shared_ptr<Parameter> first = pairs.stored(used[0]);
    const std::shared_ptr<Parameter> second = pairs.stored(used[1]);
    if (!first || !second)
        return Validity::ControlledNotFound;
    if (!first->isValid() || !second->isValid())
        return Validity::ControlledIssue;
    if (first->wordValue() != second->wordValue())
        return Validity::ControlledInconsistent;
    return Validity::Valid;
}

} // namespace Kivo
