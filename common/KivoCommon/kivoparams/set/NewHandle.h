#pragma once

#include <cstdint>

namespace Kivo {

// A process-wide tag for systems, view models and engine objects: 1 first,
// then 2, ...; distinct across threads (atomic).
uint32_t newHandle();

} // namespace Kivo
