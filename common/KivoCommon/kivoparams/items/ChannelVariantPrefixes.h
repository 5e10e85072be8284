#pragma once

#include <cstdint>
#include <vector>

namespace Kivo {

// Whether a chair's control-input channels meet the control-I/O (reason 8)
// channels of a hardware variant: the variant's prefixes, from the metadata
// database, share at least one with the given list. The list must be sorted
// ascending (duplicates do no harm); the database's answer is sorted here. An
// empty answer of the database gives false.
//
// Free functions, used by the enum-item providers and the GUI bridge; any
// thread (the metadata lookups take their own lock).
bool intersectsVariantPrefixes(const std::vector<uint8_t>& sortedPrefixes, uint16_t variantIndex);
// The same for one module key of the variant.
bool intersectsVariantModulePrefixes(const std::vector<uint8_t>& sortedPrefixes, uint16_t variantIndex,
                                     uint8_t moduleKey);

// Two ascending lists share an element.
bool sortedListsIntersect(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

} // namespace Kivo
