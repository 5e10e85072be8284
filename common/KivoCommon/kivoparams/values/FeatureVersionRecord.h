#pragma once

#include <cstdint>
#include <vector>

namespace Kivo {

// A node's feature-version record as the chair reports it: a status byte
// (the record may be used only when it is 1) and one entry per feature, a
// feature id of Enums::Feature with its version. The engine fills it from the
// decoded reply, entries in reply order.
//
// Value type, reentrant.
struct FeatureVersionRecord
{
    static constexpr uint8_t Usable = 1;

    struct Entry
    {
        uint16_t featureId = 0;
        uint8_t version = 0;
    };

    uint8_t status = 0;
    std::vector<Entry> entries;
};

} // namespace Kivo
