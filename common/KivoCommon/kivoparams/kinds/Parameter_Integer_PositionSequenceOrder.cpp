/*
 * Checks a stored sequence order against the position control type of the actuator channel that
 * its id stands for.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionSequenceOrder.h"

#include "KivoCommon/kivoparams/kinds/PositionWord.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {
constexpr uint32_t firstSequenceOrderId = 1111;
} // namespace

Validity Parameter_Integer_PositionSequenceOrder::validateValue(const ParameterSet_ParameterInterface* set,
                                                                ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    if (value.raw() == 0)
        return Validity::Valid;
    // The ids run in step with the actuator prefixes, counted from 1: 1111 gives prefix 1 and 1113
    // gives prefix 3.
    const uint8_t actuatorPrefix = uint8_t(pid().baseId() - firstSequenceOrderId + 1);
    const std::shared_ptr<Parameter> type =
        set->findParameter(PId(PositionWord::positionControlTypeId, actuatorPrefix, false));
    // A missing type parameter leaves the order Valid; only a type of 0 makes it None.
    return type && type->wordValue().toUInt() == 0 ? Validity::None : Validity::Valid;
}

} // namespace Kivo
