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
        // Slot s goes to row s - 1 as far as the rows so far reach, so slots
        // stored in ascending order list in slot order.
        const int at = std::clamp(configuration.slot - 1, 0, int(m_rows.size()));
        m_rows.insert(m_rows.begin() + at, std::move(row));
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
