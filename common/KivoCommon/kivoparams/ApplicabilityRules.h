#pragma once

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/Parameter.h"
#include "KivoCommon/kivoparams/PId.h"

namespace Kivo {

// The rule that decides whether a parameter is shown, chosen once when the
// parameter is finalised: by the virtual base id of a virtual PId or the
// base id of a stored one. Blobs are shown only when they are names, named
// texts or the control-input rules; every other id without a rule of its own
// is always shown.
//
// Free function, reentrant; the rules run on the parameter's thread.
Parameter::ApplicabilityHook applicabilityRuleFor(PId id, Enums::ParamDisplayType displayType);

} // namespace Kivo
