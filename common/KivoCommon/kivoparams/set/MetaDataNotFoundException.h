#pragma once

#include <cstdint>
#include <stdexcept>

namespace Kivo::Store {

// A NAPI version names a parameter that the metadata database does not
// define. Copyable, thrown by value.
class MetaDataNotFoundException : public std::runtime_error
{
public:
    MetaDataNotFoundException(int32_t missingId, bool missingIsVirtual)
        : std::runtime_error("Parameter metadata not found.")
        , id(missingId)
        , isVirtual(missingIsVirtual)
    {
    }

    int32_t id = 0;         // the base id, or virtual base id, looked up
    bool isVirtual = false; // a virtual base id was looked up
};

} // namespace Kivo::Store
