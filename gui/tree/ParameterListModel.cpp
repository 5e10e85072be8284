#include "gui/tree/ParameterListModel.h"

#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeRoles.h"
#include "gui/tree/TreeSink.h"

#include "KivoCommon/ParameterTreeRoles.h"

#include <algorithm>
#include <unordered_set>

using Role = Kivo::ParameterPropertyRole;

ParameterListModel::ParameterListModel(std::shared_ptr<TreeSink> mirror, QObject* parent)
    : QAbstractListModel(parent)
    , m_mirror(std::move(mirror))
{
    // Structural changes far from this list cannot touch its rows; the others
    // are diffed.
    const auto addRemove = [this](const TreeNodeSink* under, const TreeNodeSink* child, int) {
        if (concerns(under, child))
            onAddRemove();
    };
    connect(m_mirror.get(), &TreeSink::inserted, this, addRemove);
    connect(m_mirror.get(), &TreeSink::removed, this, addRemove);
    connect(m_mirror.get(), &TreeSink::moved, this,
            [this](const TreeNodeSink* from, const TreeNodeSink* to, const TreeNodeSink* child, int src, int dest) {
                if (concerns(from, child) || concerns(to, child))
                    onMoved(from, to, child, src, dest);
            });
    connect(m_mirror.get(), &TreeSink::changed, this, &ParameterListModel::onChanged);
    connect(m_mirror.get(), &TreeSink::reset, this, &ParameterListModel::onReset);
    fill(0);
}

ParameterListModel::~ParameterListModel() = default;

ParameterListModel::UID ParameterListModel::fill(UID parentUid, std::vector<int> acceptedTypes,
                                                 Kivo::ParameterProperties propertyFilter)
{
    m_requestedParentUid = parentUid;
    m_acceptedTypes = std::move(acceptedTypes);
    m_propertyFilter = std::move(propertyFilter);
    refill();
    return m_current;
}

void ParameterListModel::refill()
{
    m_parentUid = m_requestedParentUid == rootAlias ? m_mirror->rootUid() : m_requestedParentUid;
    beginResetModel();
    const std::vector<UID> order = walk();
    m_rows.clear();
    m_rows.reserve(order.size());
    for (const UID uid : order)
        m_rows.push_back({uid, false});
    m_listing = listingOf(order);
    m_current = firstSelectableUid();
    if (!m_rows.empty())
        m_rows[size_t(rowOf(m_current))].selected = true;
    endResetModel();
}

std::vector<ParameterListModel::UID> ParameterListModel::walk() const
{
    std::vector<UID> order;
    if (m_parentUid == 0)
        return order;
    if (const std::shared_ptr<TreeNodeSink> parent = m_mirror->node(m_parentUid))
        walk(*parent, order);
    return order;
}

void ParameterListModel::walk(const TreeNodeSink& node, std::vector<UID>& into) const
{
    for (const TreeNodeSink::Pointer& child : node.children()) {
        if (!accepts(*child))
            continue;
        into.push_back(child->uid());
        walk(*child, into);
    }
}

bool ParameterListModel::accepts(const TreeNodeSink& node) const
{
    if (!m_acceptedTypes.empty()
        && std::find(m_acceptedTypes.begin(), m_acceptedTypes.end(), node.treeDisplayType()) == m_acceptedTypes.end())
        return false;
    return std::all_of(m_propertyFilter.begin(), m_propertyFilter.end(),
                       [&node](const auto& condition) { return node.property(condition.first) == condition.second; });
}

ParameterListModel::Listing ParameterListModel::listingOf(const std::vector<UID>& order)
{
    Listing listing;
    listing.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        listing.emplace(order[i], int(i));
    return listing;
}

bool ParameterListModel::concerns(const TreeNodeSink* parent, const TreeNodeSink* child) const
{
    if (!parent)
        return true;
    if (parent->uid() == m_parentUid || m_listing.count(parent->uid()))
        return true;
    const std::shared_ptr<TreeNodeSink> listParent = m_mirror->node(m_parentUid);
    // The list's own node went away with a removed subtree.
    if (!listParent)
        return !m_rows.empty();
    return child && listParent->isSameOrBelow(child);
}

void ParameterListModel::applyOrder(const std::vector<UID>& order, bool keepMovedRows)
{
    Listing fresh = listingOf(order);
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        const UID uid = m_rows[size_t(row)].uid;
        const auto now = fresh.find(uid);
        const bool stays = now != fresh.end() && (keepMovedRows || now->second == m_listing.at(uid));
        if (stays)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }
    std::unordered_set<UID> present;
    present.reserve(m_rows.size());
    for (const Row& row : m_rows)
        present.insert(row.uid);
    for (size_t position = 0; position < order.size(); ++position) {
        if (present.count(order[position]))
            continue;
        beginInsertRows(QModelIndex(), int(position), int(position));
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(position), Row{order[position], false});
        endInsertRows();
    }
    m_listing = std::move(fresh);
}

void ParameterListModel::onAddRemove()
{
    applyOrder(walk(), true);
}

void ParameterListModel::onMoved(const TreeNodeSink*, const TreeNodeSink*, const TreeNodeSink*, int, int)
{
    applyOrder(walk(), false);
}

void ParameterListModel::onChanged(UID itemId, const Kivo::ParameterProperties& changes)
{
    if (changes.empty())
        return;
    const int row = rowOf(itemId);
    if (row < 0)
        return;
    QVector<int> roles;
    roles.reserve(int(changes.size()));
    for (const auto& change : changes)
        roles.append(Kivo::itemModelRole(change.first));
    const QModelIndex at = index(row);
    emit dataChanged(at, at, roles);
}

void ParameterListModel::onReset()
{
    refill();
}

void ParameterListModel::setCurrentSelection(uint uid)
{
    if (uid == m_current)
        return;
    const QVector<int> selection{TreeRoles::IsCurrentlySelected};
    const int oldRow = rowOf(m_current);
    if (oldRow >= 0) {
        m_rows[size_t(oldRow)].selected = false;
        emit dataChanged(index(oldRow), index(oldRow), selection);
    }
    const int newRow = rowOf(uid);
    if (newRow >= 0) {
        m_rows[size_t(newRow)].selected = true;
        emit dataChanged(index(newRow), index(newRow), selection);
    }
    m_current = uid;
}

ParameterListModel::UID ParameterListModel::firstSelectableUid() const
{
    if (m_rows.empty())
        return 0;
    if (!m_mirror->filterText().isEmpty()) {
        for (const Row& row : m_rows)
            if (m_mirror->data(row.uid, Role::SearchResult).toInt() != 0)
                return row.uid;
    }
    return m_rows.front().uid;
}

int ParameterListModel::rowOf(UID uid) const
{
    const auto found = m_listing.find(uid);
    return found == m_listing.end() ? -1 : found->second;
}

int ParameterListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QModelIndex ParameterListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= int(m_rows.size()))
        return QModelIndex();
    return createIndex(row, column, quintptr(m_rows[size_t(row)].uid));
}

QVariant ParameterListModel::data(const QModelIndex& index, int role) const
{
    const UID uid = index.isValid() ? UID(index.internalId()) : m_parentUid;
    if (role < TreeRoles::IsCurrentlySelected)
        return QVariant();
    if (role == TreeRoles::IsCurrentlySelected) {
        const int row = rowOf(uid);
        return row < 0 ? QVariant() : QVariant(m_rows[size_t(row)].selected);
    }
    return m_mirror->data(uid, TreeRoles::roleToParameterProperty(role));
}

QHash<int, QByteArray> ParameterListModel::roleNames() const
{
    return parameterTreeRoleNames();
}
