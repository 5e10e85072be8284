#include "KivoCommon/kivoparams/set/NewHandle.h"

#include <atomic>

namespace Kivo {

uint32_t newHandle()
{
    // The engine and the GUI thread both hand out tags.
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Kivo
