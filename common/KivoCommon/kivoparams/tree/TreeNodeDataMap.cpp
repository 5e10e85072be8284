/*
 * Implements a serialised tree node as a handle to a reference-counted payload: const methods read
 * the shared payload, while the writable accessors first give the handle its own copy.
 */
#include "KivoCommon/kivoparams/tree/TreeNodeDataMap.h"

#include <QSharedData>

namespace Kivo {

// Detaching copies one level: the uid, the properties and the vector of child handles, whose own
// payloads stay shared.
class TreeNodeDataMapData : public QSharedData
{
public:
    TreeNodeDataMap::UID uid = 0;
    ParameterProperties data;
    std::vector<TreeNodeDataMap> children;
};

TreeNodeDataMap::TreeNodeDataMap()
    : d(new TreeNodeDataMapData)
{
}

TreeNodeDataMap::TreeNodeDataMap(UID uid, ParameterProperties data, std::vector<TreeNodeDataMap> children)
    : d(new TreeNodeDataMapData)
{
    d->uid = uid;
    d->data = std::move(data);
    d->children = std::move(children);
}

// Defined where the payload type is complete, which QSharedDataPointer needs to copy or release
// it.
TreeNodeDataMap::TreeNodeDataMap(const TreeNodeDataMap& other) = default;
TreeNodeDataMap& TreeNodeDataMap::operator=(const TreeNodeDataMap& other) = default;
TreeNodeDataMap::~TreeNodeDataMap() = default;

TreeNodeDataMap::UID TreeNodeDataMap::uid() const
{
    return d->uid;
}

const ParameterProperties& TreeNodeDataMap::data() const
{
    return d->data;
}

const std::vector<TreeNodeDataMap>& TreeNodeDataMap::children() const
{
    return d->children;
}

// Chosen for any non-const map, even for reading, so read through a const reference to avoid the
// copy. Don't keep the returned reference across a copy of the map: writing through it would
// change both.
ParameterProperties& TreeNodeDataMap::data()
{
    return d->data;
}

std::vector<TreeNodeDataMap>& TreeNodeDataMap::children()
{
    return d->children;
}

size_t TreeNodeDataMap::nodeCount() const
{
    size_t count = 1;
    for (const TreeNodeDataMap& child : d->children)
        count += child.nodeCount();
    return count;
}

bool TreeNodeDataMap::sharesPayloadWith(const TreeNodeDataMap& other) const
{
    return d.constData() == other.d.constData();
}

bool TreeNodeDataMap::operator==(const TreeNodeDataMap& other) const
{
    // The pointer test spares shared subtrees the deep comparison, which otherwise recurses
    // through the children in order.
    return sharesPayloadWith(other)
        || (d->uid == other.d->uid && d->data == other.d->data && d->children == other.d->children);
}

} // namespace Kivo
