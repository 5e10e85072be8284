#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace Kivo {
class Bundle;
class System;
} // namespace Kivo

// The open documents (entry 0 the connected chair's, possibly empty),
// guarded by mutex since any thread reads them, and the bundles, which only
// the engine thread touches.
struct DocumentList
{
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Kivo::System>> systems;
    std::vector<std::shared_ptr<Kivo::Bundle>> bundles;
};
