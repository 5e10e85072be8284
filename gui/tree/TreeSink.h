#pragma once

#include "gui/tree/TreeNodeSink.h"

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace Kivo {
class TreeSource;
}

// The GUI thread's copy of one parameter set's tree. It asks the source for
// the whole tree (queued, in the source's thread), then replays the source's
// added, removed, moved and changed events on its own TreeNodeSink nodes and
// publishes each change in the shape item models want: a pair of signals
// around every structural change, changed for node properties, reset when
// the whole tree was replaced.
//
// Every event is checked against the mirror before anything is touched. An
// event naming a uid the mirror does not hold is dropped (it may predate the
// root). A removal, move or insertion that names known nodes but does not fit
// them (another parent, another position, a position beyond the end) means
// the copy has drifted: it is dropped without a signal, logged, and the whole
// tree is asked for again.
//
// It also follows the user's access level and runs the parameter search: a
// node matches when every filter word begins a word of its own name or help
// text, or of its parent's; matches carry InheritedState_Self in
// SearchResult and their ancestors the derived bits. With an empty filter
// every indexed node carries the mark.
//
// Ownership: always owned by a std::shared_ptr (its nodes hold it weakly);
// it owns the root, which owns the tree. It keeps no pointer to the source.
// Thread affinity: GUI thread; the source's signals arrive queued from the
// source's thread.
class TreeSink : public QObject, public std::enable_shared_from_this<TreeSink>
{
    Q_OBJECT

public:
    using UID = Kivo::TreeNodeSource::UID;
    using DataMap = Kivo::TreeNodeSource::DataMap;

    // source must not be null; the root is requested at once.
    explicit TreeSink(Kivo::TreeSource* source, QString filterText = QString());
    ~TreeSink() override;

    // Null when the uid is not in the mirror or its node is gone.
    std::shared_ptr<TreeNodeSink> node(UID uid) const;
    std::shared_ptr<TreeNodeSink> root() const { return m_root; }
    // Invalid without such node or property.
    QVariant data(UID uid, Kivo::ParameterPropertyRole role) const;
    UID rootUid() const;
    // The root's uid for the root, 0 for a uid the mirror does not hold.
    UID parentUid(UID uid) const;
    // The first node whose ParameterQualifiedId is id (prefix in the top
    // byte); a linear scan for single look-ups.
    std::shared_ptr<TreeNodeSink> nodeByQualifiedId(uint32_t id) const;
    int accessLevel() const { return m_accessLevel; }
    size_t nodeCount() const { return size_t(m_nodes.size()); }

    QString filterText() const { return m_filterText; }
    // Marks the nodes text finds (trimmed, lower case); new marks are set
    // before stale ones are cleared. An empty text clears the marks.
    void setFilter(const QString& text);

signals:
    void aboutToInsert(const TreeNodeSink* parent, const TreeNodeSink* child, int index);
    void inserted(const TreeNodeSink* parent, const TreeNodeSink* child, int index);
    void aboutToRemove(const TreeNodeSink* parent, const TreeNodeSink* child, int index);
    void removed(const TreeNodeSink* parent, const TreeNodeSink* child, int index);
    void aboutToMove(const TreeNodeSink* sourceParent, const TreeNodeSink* destParent, const TreeNodeSink* child,
                     int sourceIndex, int destIndex);
    void moved(const TreeNodeSink* sourceParent, const TreeNodeSink* destParent, const TreeNodeSink* child,
               int sourceIndex, int destIndex);
    // Emitted for the nodes, with only the properties whose values changed.
    void changed(Kivo::TreeNodeSource::UID itemId, const Kivo::ParameterProperties& changes);
    void reset();
    // Reaches the source's requestRoot queued; the sink emits it itself.
    void rootRequested();

private slots:
    void onSourceAdded(Kivo::TreeNodeSource::UID parent, const Kivo::TreeNodeSource::DataMap& map, uint position);
    void onSourceRemoved(Kivo::TreeNodeSource::UID parent, Kivo::TreeNodeSource::UID node, uint position);
    void onSourceMoved(Kivo::TreeNodeSource::UID sourceParent, uint sourcePosition,
                       Kivo::TreeNodeSource::UID destinationParent, uint destinationPosition,
                       Kivo::TreeNodeSource::UID node);
    void onSourceChanged(Kivo::TreeNodeSource::UID node, const Kivo::ParameterProperties& changes);
    void onAccessLevelChanged();

private:
    struct SearchIndexEntry
    {
        std::weak_ptr<TreeNodeSink> node;
        int kind; // SearchWords::Kind
    };

    void resetRoot(const DataMap& map);
    void insertNode(const std::shared_ptr<TreeNodeSink>& parent, const DataMap& map, uint position);
    void registerNode(const std::shared_ptr<TreeNodeSink>& node);
    // Every uid of the subtree leaves the map; with withIndex also the word
    // index and the match list.
    void unregisterNode(TreeNodeSink* node, bool withIndex);
    void indexNode(const std::shared_ptr<TreeNodeSink>& node);
    void unindexNode(const TreeNodeSink* node);
    bool matchesFilter(const std::shared_ptr<TreeNodeSink>& node);
    void clearSearchMarks(const std::vector<std::weak_ptr<TreeNodeSink>>& nodes);
    void applyAccessLevel(TreeNodeSink& node);
    // The mirror disagrees with the source: the event is dropped and the
    // whole tree asked for again.
    void resynchronise(const char* where, const QString& what);

    std::shared_ptr<TreeNodeSink> m_root;
    QHash<UID, std::weak_ptr<TreeNodeSink>> m_nodes;
    int m_accessLevel = 0;
    std::map<QString, std::vector<SearchIndexEntry>> m_wordIndex;
    std::vector<std::weak_ptr<TreeNodeSink>> m_matches;
    QString m_filterText;
};
