/*
 * Tests whether a sorted prefix list meets the channel prefixes of a hardware variant, or of one
 * module key of it. Both entry points return early on an empty list, sparing the database lookup;
 * otherwise the answer is sorted and the two lists are walked in step.
 */
#include "KivoCommon/kivoparams/items/ChannelVariantPrefixes.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr int32_t controlIoReason = 8;

bool intersectsSorted(const std::vector<uint8_t>& sortedPrefixes, std::vector<uint8_t> variantPrefixes)
{
    std::sort(variantPrefixes.begin(), variantPrefixes.end());
    return sortedListsIntersect(sortedPrefixes, variantPrefixes);
}

} // namespace

bool sortedListsIntersect(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    auto i = a.begin();
    auto j = b.begin();
    // Stepping past the smaller value loses no match, since the other list holds only larger
    // values from there on: {1, 4} and {2, 4} step past 1, then 2, and meet at 4.
    while (i != a.end() && j != b.end()) {
        if (*i < *j)
            ++i;
        else if (*j < *i)
            ++j;
        else
            return true;
    }
    return false;
}

bool intersectsVariantPrefixes(const std::vector<uint8_t>& sortedPrefixes, uint16_t variantIndex)
{
    if (sortedPrefixes.empty())
        return false;
    return intersectsSorted(sortedPrefixes,
                            KivoQDX::instance().channelPrefixesForVariant(controlIoReason, variantIndex));
}

bool intersectsVariantModulePrefixes(const std::vector<uint8_t>& sortedPrefixes, uint16_t variantIndex,
                                     uint8_t moduleKey)
{
    if (sortedPrefixes.empty())
        return false;
    return intersectsSorted(sortedPrefixes, KivoQDX::instance().channelPrefixesForVariantAndModuleKey(
                                                controlIoReason, variantIndex, moduleKey));
}

} // namespace Kivo
