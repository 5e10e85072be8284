#pragma once

#include <QHash>
#include <QObject>

#include <memory>

namespace Kivo {

class TreeNodeSource;

// The engine-side parameter tree of one parameter set: its nodes are found
// by their UID through this index. The nodes enter it when they are made
// and leave it when they end.
//
// Thread affinity: the thread of its parameter set (the engine thread); no
// lock of its own. Always owned by shared pointers.
class TreeSource : public QObject, public std::enable_shared_from_this<TreeSource>
{
    Q_OBJECT

public:
    using UID = unsigned int;

    TreeSource() = default;

    // The node with that UID; null when it is not (or no longer) in the tree.
    TreeNodeSource* findNode(UID uid) const;

    void registerNode(TreeNodeSource* node);
    void forgetNode(UID uid);

private:
    QHash<UID, TreeNodeSource*> m_nodeIndex;
};

} // namespace Kivo
