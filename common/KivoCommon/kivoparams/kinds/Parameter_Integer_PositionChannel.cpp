/*
 * Keeps a packed position word in step with its actuator channel's control type, and passes each
 * change of the word on to the parameters derived from it.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionChannel.h"

#include "KivoCommon/kivoparams/kinds/ParameterRefresh.h"
#include "KivoCommon/kivoparams/kinds/PositionWord.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

void Parameter_Integer_PositionChannel::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                              const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // A general update only judges the word; replacing it is left to a reported change of the
    // control type.
    if (!changed) {
        data.validity = doValidate(set.get());
        return;
    }
    const PositionWord::Row* row = PositionWord::rowOfChannel(pid().baseId());
    if (!row || !roles || roles->count(ParameterPropertyRole::DisplayValue) == 0
        || changed->pid() != PId(PositionWord::positionControlTypeId, row->actuatorPrefix, false))
        return;
    const uint32_t word = wordValue().toUInt();
    const uint32_t type = changed->wordValue().toUInt();
    // data.value is not yet what wordValue() returns, so the word that will apply is tracked here
    // for the validity. With a word of kind 1 and a type changed to 3, this becomes the default
    // for kind 3.
    ScalarValue inEffect = wordValue();
    if (PositionWord::targetKind(word) != type) {
        inEffect = ScalarValue::fromRaw(int32_t(set->modeDependentDefault(pid(), word, uint8_t(type))));
        data.value = inEffect;
    }
    data.validity = validateValue(set.get(), inEffect);
}

void Parameter_Integer_PositionChannel::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // Four blocks of 13 ids, both ends included: the first runs from 100111 to 100123.
    for (uint32_t first : {100111u, 100131u, 100151u, 100171u})
        refreshInstancesOf(*set, first, first + 12, true);
}

Validity Parameter_Integer_PositionChannel::validateValue(const ParameterSet_ParameterInterface* set,
                                                          ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    const int32_t raw = value.raw();
    const ScalarValue minimum = metaData().minimum;
    const ScalarValue maximum = metaData().maximum;
    // A null limit leaves its side unchecked; a word equal to a limit passes.
    if ((!minimum.isNull() && raw < minimum.raw()) || (!maximum.isNull() && raw > maximum.raw()))
        return Validity::OutOfRange;
    return Validity::Valid;
}

} // namespace Kivo
