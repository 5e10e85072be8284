#include "KivoCommon/kivoparams/kinds/EditPermission.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

bool userMayEdit(const Parameter& parameter, int userAccessLevel)
{
    return !parameter.property(ParameterPropertyRole::ReadOnly).toBool() && parameter.accessLevel() <= userAccessLevel;
}

bool userMayEdit(const Parameter& parameter)
{
    return userMayEdit(parameter, int(AccessLevels::instance()->currentAccessLevel()));
}

} // namespace Kivo
