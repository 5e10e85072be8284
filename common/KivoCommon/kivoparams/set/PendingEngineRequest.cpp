#include "KivoCommon/kivoparams/set/PendingEngineRequest.h"

namespace Kivo {

std::atomic<int> PendingEngineRequest::s_pending{0};

PendingEngineRequest::PendingEngineRequest()
{
    ++s_pending;
}

PendingEngineRequest::~PendingEngineRequest()
{
    --s_pending;
}

bool PendingEngineRequest::isPending()
{
    return s_pending.load() > 0;
}

} // namespace Kivo
