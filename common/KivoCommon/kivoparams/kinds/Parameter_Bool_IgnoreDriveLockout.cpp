/*
 * Looks at visibility again after the base update, on a call without a changed parameter or after
 * any DisplayValue change.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_IgnoreDriveLockout.h"

namespace Kivo {

void Parameter_Bool_IgnoreDriveLockout::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    Parameter_Bool::doUpdateHook(changed, roles);
    if (!changed || (roles && roles->count(ParameterPropertyRole::DisplayValue) > 0))
        updateVisibility();
}

} // namespace Kivo
