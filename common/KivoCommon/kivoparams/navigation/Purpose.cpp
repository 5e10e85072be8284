/*
 * Maps a purpose to its metaprofile id by indexing a table, and back by scanning the same table.
 */
#include "KivoCommon/kivoparams/navigation/Purpose.h"

namespace Kivo {

namespace {
// By purpose value 0..4.
constexpr int32_t functionMetaProfiles[] = {455241, 412550, 946445, 971423, 993777};
} // namespace

std::optional<int32_t> metaProfileIdForPurpose(int32_t purpose)
{
    // The range test must precede the indexing: 4 gives 993777, while 5 gives none.
    if (purpose < 0 || purpose > Enums::Purpose_SwitchControl)
        return std::nullopt;
    return functionMetaProfiles[purpose];
}

Purpose purposeForMetaProfileId(int32_t metaProfileId)
{
    for (int32_t purpose = 0; purpose <= Enums::Purpose_SwitchControl; ++purpose)
        if (functionMetaProfiles[purpose] == metaProfileId)
            return Purpose(purpose);
    return Enums::Purpose_Unknown;
}

} // namespace Kivo
