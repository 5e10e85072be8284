#include "KivoCommon/qdx/ImpliedDerivedParameters.h"

const std::vector<uint32_t>& impliedDerivedParameterIds()
{
    static const std::vector<uint32_t> ids{2};
    return ids;
}
