#pragma once

// A recorder of a tree source's four signals, and small node makers for the
// tree tests.
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace KivoTest {

using UID = Kivo::TreeNodeSource::UID;

// What the tree source announced while the recorder lived (direct connections).
struct TreeEvents
{
    struct Added
    {
        UID parent;
        Kivo::TreeNodeSource::DataMap map;
        uint position;
    };
    struct Removed
    {
        UID parent;
        UID node;
        uint position;
    };
    struct Changed
    {
        UID node;
        Kivo::ParameterProperties changes;
    };

    explicit TreeEvents(Kivo::TreeSource& tree);

    std::vector<Added> added;
    std::vector<Removed> removed;
    std::vector<std::array<UID, 5>> moved; // source parent, source position, destination, position, node
    std::vector<Changed> changed;
    size_t total() const { return added.size() + removed.size() + moved.size() + changed.size(); }
};

// A group node of that display type and identifier.
std::shared_ptr<Kivo::TreeNodeSource> groupNode(const std::shared_ptr<Kivo::TreeSource>& tree,
                                                int32_t displayType = 21, int32_t identifier = 0,
                                                const QString& name = QString());
// A profile (857440) or drive function (455241) entry.
std::shared_ptr<Kivo::TreeNodeSource> entityNode(const std::shared_ptr<Kivo::TreeSource>& tree, uint8_t entityId,
                                                 bool isFunction);
// A tree source owned by a shared pointer, with an empty root.
std::shared_ptr<Kivo::TreeSource> treeWithRoot();

} // namespace KivoTest
