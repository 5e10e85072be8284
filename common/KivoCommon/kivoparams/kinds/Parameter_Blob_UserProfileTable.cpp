#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {
constexpr uint32_t userProfileTableId = 0x80002A;
} // namespace

std::shared_ptr<Parameter_Blob_UserProfileTable> findUserProfileTableParameter(const ParameterSet_ParameterInterface& set)
{
    return std::dynamic_pointer_cast<Parameter_Blob_UserProfileTable>(
        set.findParameter(PId(userProfileTableId, 1, false)));
}

} // namespace Kivo
