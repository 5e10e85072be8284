// Taking a chair's session up again after its power cycle or a dropped link.
#include "engine/core/KivoEngine.h"

bool KivoEngine::resetAndResumeConnection()
{
    m_power.cycle = 0;
    setTaskFailed();
    return false;
}

bool KivoEngine::resumeSession(std::shared_ptr<Kivo::System>&)
{
    return false;
}
