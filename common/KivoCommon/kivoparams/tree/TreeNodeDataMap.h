#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QMetaType>
#include <QSharedDataPointer>

#include <vector>

namespace Kivo {

class TreeNodeDataMapData;

// The serialised form of one tree node, optionally with its whole subtree:
// the node's UID, its properties and its children's maps in child order.
// A value type whose copies share their payload until one of them is
// changed (implicit sharing), so handing the map of a whole tree through a
// queued signal copies no properties. It has no move operations, so no map
// is ever left without payload.
//
// Thread affinity: none (a value; a copy may be read on another thread).
class TreeNodeDataMap
{
public:
    using UID = unsigned int;

    TreeNodeDataMap();
    TreeNodeDataMap(UID uid, ParameterProperties data, std::vector<TreeNodeDataMap> children = {});
    TreeNodeDataMap(const TreeNodeDataMap& other);
    TreeNodeDataMap& operator=(const TreeNodeDataMap& other);
    ~TreeNodeDataMap();

    UID uid() const;
    const ParameterProperties& data() const;
    const std::vector<TreeNodeDataMap>& children() const;
    // Writable access; detaches this copy from the others first.
    ParameterProperties& data();
    std::vector<TreeNodeDataMap>& children();

    // The number of maps in this subtree, this one included.
    size_t nodeCount() const;
    // Whether both copies still share one payload.
    bool sharesPayloadWith(const TreeNodeDataMap& other) const;

    bool operator==(const TreeNodeDataMap& other) const;
    bool operator!=(const TreeNodeDataMap& other) const { return !(*this == other); }

private:
    QSharedDataPointer<TreeNodeDataMapData> d;
};

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::TreeNodeDataMap)
