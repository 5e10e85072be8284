#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo::ControlIO {

namespace {
constexpr uint32_t enableInputTypeId = 100037;
} // namespace

std::shared_ptr<Parameter_Bool_EnableInputType> findEnableInputTypeParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                             uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_Bool_EnableInputType>(
        set.findParameter(Kivo::PId(enableInputTypeId, prefix, true)));
}

} // namespace Kivo::ControlIO
