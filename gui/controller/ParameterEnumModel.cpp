/*
 * Presents a parameter's enum options as list rows, marking those that may be chosen now. The
 * constructor reads both option lists from the node and then follows dataChanged; onNodeChanged
 * completes a partial change from the existing rows, and rebuild merges the two lists into m_rows
 * under a model reset. Views and currentItems read those rows, not the node.
 */
#include "gui/controller/ParameterEnumModel.h"

#include "gui/tree/TreeNodeSink.h"

using Property = Kivo::ParameterPropertyRole;

ParameterEnumModel::ParameterEnumModel(TreeNodeSink* node, QObject* parent)
    : QAbstractListModel(parent)
    , m_node(node)
{
    if (!node)
        qFatal("ParameterEnumModel: no node");
    Kivo::EnumItems all;
    Kivo::EnumItems choosable;
    (void)toItems(node->property(Property::AllEnumItems), all);
    (void)toItems(node->property(Property::SelectableEnumItems), choosable);
    rebuild(all, choosable);
    connect(node, &TreeNodeSink::dataChanged, this, &ParameterEnumModel::onNodeChanged);
}

ParameterEnumModel::~ParameterEnumModel() = default;

int ParameterEnumModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ParameterEnumModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return row.item.label;
    case Qt::DecorationRole: return row.item.icon;
    case Qt::EditRole: return row.item.value;
    case SectionRole: return row.item.sectionName;
    case VisibleRole: return row.visible;
    default: return {};
    }
}

QHash<int, QByteArray> ParameterEnumModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(SectionRole, "section");
    names.insert(VisibleRole, "visible");
    return names;
}

bool ParameterEnumModel::toItems(const QVariant& value, Kivo::EnumItems& items)
{
    if (!value.isValid() || !value.canConvert<Kivo::EnumItems>())
        return false;
    items = value.value<Kivo::EnumItems>();
    return true;
}

void ParameterEnumModel::onNodeChanged(const Kivo::ParameterProperties& changes)
{
    const auto all = changes.find(Property::AllEnumItems);
    const auto choosable = changes.find(Property::SelectableEnumItems);
    // A missing or null value counts as not carried; if neither list is carried, the rows stay and
    // no reset happens.
    const bool hasAll = all != changes.end() && !all->second.isNull();
    const bool hasChoosable = choosable != changes.end() && !choosable->second.isNull();
    if (!hasAll && !hasChoosable)
        return;
    // What the change does not carry (or carries in another form) is taken from the rows.
    Kivo::EnumItems newAll;
    Kivo::EnumItems newChoosable;
    // The fallback reads m_rows, so it has to run before rebuild clears them.
    if (!hasAll || !toItems(all->second, newAll))
        newAll = currentItems(false);
    if (!hasChoosable || !toItems(choosable->second, newChoosable))
        newChoosable = currentItems(true);
    rebuild(newAll, newChoosable);
}

void ParameterEnumModel::rebuild(const Kivo::EnumItems& all, const Kivo::EnumItems& choosable)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(all.size());
    auto cursor = choosable.begin();
    for (const Kivo::EnumItem& item : all) {
        // With all options 1, 2, 3, 4 and choosable 2, 4, the rows 2 and 4 become visible. With
        // choosable 4, 2 the cursor waits at 4, and by then 2 is no longer ahead, so only 4 is
        // visible.
        if (cursor != choosable.end() && item.value == cursor->value) {
            // The choosable copy of the item is stored, so its label and icon are the ones shown.
            m_rows.push_back({*cursor, true});
            ++cursor;
        } else {
            m_rows.push_back({item, false});
        }
    }
    endResetModel();
}

Kivo::EnumItems ParameterEnumModel::currentItems(bool visibleOnly) const
{
    Kivo::EnumItems items;
    for (const Row& row : m_rows) {
        if (!visibleOnly || row.visible)
            items.push_back(row.item);
    }
    return items;
}
