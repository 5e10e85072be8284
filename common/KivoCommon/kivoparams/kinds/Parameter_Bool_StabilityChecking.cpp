/*
 * Finds parameter 100039 at a prefix by its virtual id; the checked cast yields a shared pointer
 * only when the object found really is of this class.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_StabilityChecking.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo::ControlIO {

namespace {
constexpr uint32_t stabilityCheckingId = 100039;
} // namespace

std::shared_ptr<Parameter_Bool_StabilityChecking>
findStabilityCheckingParameter(const Kivo::ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_Bool_StabilityChecking>(
        set.findParameter(Kivo::PId(stabilityCheckingId, prefix, true)));
}

} // namespace Kivo::ControlIO
