#pragma once

#include "KivoCommon/qdx/EnumItem.h"

#include <memory>

namespace Kivo {

// Item lists shared by content: the providers of many parameters (the same
// slot at every prefix, the same parameter in a clone) give lists with the
// same items, and one shared, immutable list then serves them all, with the
// variant it is published in and the filter results made from it
// (EnumItemSteps), instead of a copy, a variant and a filtering each.
//
// Thread affinity: any thread; each thread has a table of its own (the sets
// of the engine and the GUI thread both make lists). The lists themselves
// are immutable and may be used on any thread.
class EnumItemLists
{
public:
    using Items = std::shared_ptr<const EnumItems>;

    // A live list made on this thread with identical items, else a new list
    // of these items.
    static Items shared(EnumItems items);
};

} // namespace Kivo
