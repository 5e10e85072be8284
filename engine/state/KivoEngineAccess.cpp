// The "view as" access level.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

bool KivoEngine::setTemporaryAccessLevel(int level)
{
    const bool taken = AccessLevels::instance()->setTemporaryAccessLevel(level);
    // Refused or not, every open set shows what the level now current allows:
    // the key may have changed since the sets last looked.
    for (const std::shared_ptr<Kivo::System>& system : documents()) {
        if (const std::shared_ptr<Kivo::ParameterSet> set = system ? system->parameterSet() : nullptr)
            set->refreshForAccessLevel();
    }
    return taken;
}
