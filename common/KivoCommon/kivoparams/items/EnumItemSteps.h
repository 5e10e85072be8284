#pragma once

#include "KivoCommon/NapiData.h"
#include "KivoCommon/kivoparams/items/EnumItemFilters.h"
#include "KivoCommon/qdx/EnumItem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {

// The steps from an enum parameter's items to the lists it shows (the hook's
// output, the NAPI filter, the access-level filter, the display merge), each
// remembering its last inputs and output. A step whose inputs are the same
// lists as last time (the same shared list, the same table index and level)
// hands back its last output; a hook output equal to the last one becomes
// that same list again. Lists are immutable and shared, so a refresh that
// changes nothing copies and filters no item, and a filter that keeps every
// item hands back its input.
//
// Thread affinity: that of its parameter (not thread-safe).
class EnumItemSteps
{
public:
    using Items = std::shared_ptr<const EnumItems>;

    // The hook's fresh list, or the last one when they are identical.
    Items hookOutput(EnumItems fresh);
    Items napiFiltered(const std::shared_ptr<const NapiVersionIndex>& table,
                       const std::vector<KivoComms::Blobs::NapiData>& own, const Items& items);
    Items accessFiltered(const Items& items, int32_t userLevel);
    Items merged(const Items& all, const Items& selectable);

private:
    Items m_hookOutput;

    std::shared_ptr<const NapiVersionIndex> m_napiTable;
    std::vector<KivoComms::Blobs::NapiData> m_napiOwn;
    Items m_napiInput;
    Items m_napiOutput;

    Items m_accessInput;
    int32_t m_accessLevel = 0;
    Items m_accessOutput;

    Items m_mergeAll;
    Items m_mergeSelectable;
    Items m_mergeOutput;
};

} // namespace Kivo
