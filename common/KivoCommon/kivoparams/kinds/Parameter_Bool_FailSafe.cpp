/*
 * Finds parameter 100038 at a prefix by its virtual id and narrows it with a checked cast, so the
 * caller shares ownership of the result.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_FailSafe.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo::ControlIO {

namespace {
constexpr uint32_t failSafeId = 100038;
} // namespace

std::shared_ptr<Parameter_Bool_FailSafe>
findFailSafeParameter(const Kivo::ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_Bool_FailSafe>(
        set.findParameter(Kivo::PId(failSafeId, prefix, true)));
}

} // namespace Kivo::ControlIO
