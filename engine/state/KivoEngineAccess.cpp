// The "view as" access level.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"

bool KivoEngine::setTemporaryAccessLevel(int level)
{
    return AccessLevels::instance()->setTemporaryAccessLevel(level);
}
