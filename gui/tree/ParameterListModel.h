#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"

#include <QAbstractListModel>

#include <memory>
#include <unordered_map>
#include <vector>

class TreeNodeSink;
class TreeSink;

// One level of the parameter tree as a flat list: the descendants of one
// mirror node whose display types are accepted and which pass the property
// filter, in pre-order; a node that is not accepted hides its whole subtree.
// It follows the mirror with single-row removals and insertions computed
// from the difference of two listings, so views keep the delegates of
// unchanged rows; only a reset of the mirror resets the model. It also
// remembers the current selection (role 257).
//
// Roles: parameterTreeRoleNames; role 258 + p reads property p of the row's
// node from the mirror.
// Thread affinity: GUI thread, like its mirror.
class ParameterListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using UID = Kivo::TreeNodeSource::UID;
    // The name of the mirror's root for fill.
    static constexpr UID rootAlias = 1;

    // mirror must not be null.
    explicit ParameterListModel(std::shared_ptr<TreeSink> mirror, QObject* parent = nullptr);
    ~ParameterListModel() override;

    // Lists the accepted descendants of parentUid (0: none, 1: the root);
    // empty types accept every type, an empty filter every node. The first
    // selectable row becomes the current selection; its uid is returned (0
    // without rows).
    UID fill(UID parentUid, std::vector<int> acceptedTypes = {}, Kivo::ParameterProperties propertyFilter = {});
    Q_INVOKABLE void setCurrentSelection(uint uid);
    UID currentSelection() const { return m_current; }
    // While the mirror has a search text, the first row that is a search hit
    // (the first row when none is); without it the first row; 0 when empty.
    UID firstSelectableUid() const;
    UID parentUid() const { return m_parentUid; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    // An invalid index reads the list's parent node.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void onAddRemove();
    void onMoved(const TreeNodeSink* sourceParent, const TreeNodeSink* destParent, const TreeNodeSink* child, int src,
                 int dest);
    void onChanged(Kivo::TreeNodeSource::UID itemId, const Kivo::ParameterProperties& changes);
    void onReset();

private:
    struct Row
    {
        UID uid;
        bool selected;
    };
    using Listing = std::unordered_map<UID, int>;

    // Whether a structural change under parent can touch the rows.
    bool concerns(const TreeNodeSink* parent, const TreeNodeSink* child) const;
    void refill();
    // The accepted descendants of the parent node in pre-order.
    std::vector<UID> walk() const;
    void walk(const TreeNodeSink& node, std::vector<UID>& into) const;
    bool accepts(const TreeNodeSink& node) const;
    static Listing listingOf(const std::vector<UID>& order);
    // Brings the rows to order with single-row removals, then single-row
    // insertions in ascending position. Rows that are no longer listed go;
    // unless keepMovedRows, so do rows whose position changed.
    void applyOrder(const std::vector<UID>& order, bool keepMovedRows);
    int rowOf(UID uid) const;

    std::shared_ptr<TreeSink> m_mirror;
    UID m_requestedParentUid = 0; // as given to fill: 1 names whatever root the mirror has
    UID m_parentUid = 0;
    std::vector<int> m_acceptedTypes;
    Kivo::ParameterProperties m_propertyFilter;
    std::vector<Row> m_rows;
    Listing m_listing;
    UID m_current = 0;
};
