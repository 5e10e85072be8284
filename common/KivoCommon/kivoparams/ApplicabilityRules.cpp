#include "KivoCommon/kivoparams/ApplicabilityRules.h"

#include "KivoCommon/kivoparams/BlobKind.h"

namespace Kivo {

namespace {

bool alwaysApplicable(const Parameter&, const ParameterSet_ParameterInterface&)
{
    return true;
}

bool neverApplicable(const Parameter&, const ParameterSet_ParameterInterface&)
{
    return false;
}

} // namespace

Parameter::ApplicabilityHook applicabilityRuleFor(PId id, Enums::ParamDisplayType displayType)
{
    if (displayType == Enums::ParamDisplayType_Blob)
        return isShownBlob(id.baseId()) ? &alwaysApplicable : &neverApplicable;
    return &alwaysApplicable;
}

} // namespace Kivo
