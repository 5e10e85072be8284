#pragma once

#include "KivoCommon/qdx/EnumItem.h"

#include <QVariant>

#include <memory>

namespace Kivo {

// The QVariant that carries a shared, immutable item list, made once per
// list: every parameter that publishes the same list (all instances of a
// definition without a hook share one) shares one variant, so publishing
// copies no item. An entry lives while its list does; the variant holds its
// own copy of the items, so it stays whole after the list goes.
//
// Thread affinity: any thread (one lock of its own; the sets of both the
// engine and the GUI thread publish).
class EnumItemsVariants
{
public:
    using Items = std::shared_ptr<const EnumItems>;

    // The variant of the list; an invalid one for a null list.
    static QVariant of(const Items& items);
};

} // namespace Kivo
