#include "gui/bundle/ConfigListModel.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <algorithm>

ConfigListModel::ConfigListModel(const std::vector<Kivo::Bundle::Configuration>& configurations, QObject* parent)
    : QAbstractListModel(parent)
{
    for (const Kivo::Bundle::Configuration& configuration : configurations) {
        Row row;
        row.slotIndex = configuration.slot;
        row.systemName = configuration.parameterSet ? configuration.parameterSet->systemName() : QString();
        row.programName = configuration.name;
        // In slot order whatever order the file stores them in (equal
        // slots keep theirs).
        const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), row.slotIndex,
                                         [](int slot, const Row& other) { return slot < other.slotIndex; });
        m_rows.insert(at, std::move(row));
    }
}

int ConfigListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ConfigListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case slotIndexRole:
        return row.slotIndex;
    case systemNameRole:
        return row.systemName;
    case programNameRole:
        return row.programName;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ConfigListModel::roleNames() const
{
    return {{slotIndexRole, "slotIndex"}, {systemNameRole, "systemName"}, {programNameRole, "programName"}};
}
