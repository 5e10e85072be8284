/*
 * Finds parameter 100040 at a prefix by its virtual id; the checked cast turns a parameter of
 * another class into null instead of a wrong pointer.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_NormallyClosed.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo::ControlIO {

namespace {
constexpr uint32_t normallyClosedId = 100040;
} // namespace

std::shared_ptr<Parameter_Bool_NormallyClosed>
findNormallyClosedParameter(const Kivo::ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_Bool_NormallyClosed>(
        set.findParameter(Kivo::PId(normallyClosedId, prefix, true)));
}

} // namespace Kivo::ControlIO
