#include "gui/livediag/LDActuatorChannelModel.h"

#include "gui/livediag/LDChannelRows.h"
#include "gui/livediag/LiveDiagnosticsTexts.h"

#include <cmath>

LDActuatorChannelModel::LDActuatorChannelModel(QObject* parent)
    : LDChannelListModel<ActuatorChannel>(parent)
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(this);
    m_proxy->setFilterRole(streamingGraphRole);
    m_proxy->setFilterRegularExpression(QStringLiteral("^true$"));
    m_proxy->setDynamicSortFilter(true);
}

QVariant LDActuatorChannelModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ActuatorChannel& row = m_rows[index.row()];
    switch (role) {
    case moduleNameRole: return row.moduleName;
    case channelNameRole: return row.channelName;
    case statusRole: return row.status;
    case currentRole: return row.current;
    case currentIdRole: return row.currentId;
    case maxCurrentRole: return row.maxCurrent;
    case minCurrentRole: return row.minCurrent;
    case yAxisMaxRole: return row.yAxisMax;
    case streamingRole: return row.streaming;
    case streamingGraphRole: return row.streamingGraph;
    default: return QVariant();
    }
}

QHash<int, QByteArray> LDActuatorChannelModel::roleNames() const
{
    static const QHash<int, QByteArray> names = {
        {moduleNameRole, "moduleName"}, {channelNameRole, "channelName"}, {statusRole, "status"},
        {currentRole, "current"},       {currentIdRole, "currentId"},     {maxCurrentRole, "maxCurrent"},
        {minCurrentRole, "minCurrent"}, {yAxisMaxRole, "yAxisMax"},       {streamingRole, "streaming"},
        {streamingGraphRole, "streamingGraph"},
    };
    return names;
}

QVariantMap LDActuatorChannelModel::get(int row) const
{
    const ActuatorChannel value = row >= 0 && row < m_rows.size() ? m_rows[row] : ActuatorChannel();
    return {
        {QStringLiteral("moduleName"), value.moduleName},   {QStringLiteral("channelName"), value.channelName},
        {QStringLiteral("status"), value.status},           {QStringLiteral("current"), value.current},
        {QStringLiteral("currentId"), value.currentId},     {QStringLiteral("minCurrent"), value.minCurrent},
        {QStringLiteral("maxCurrent"), value.maxCurrent},   {QStringLiteral("yAxisMax"), value.yAxisMax},
        {QStringLiteral("streaming"), value.streaming},     {QStringLiteral("streamingGraph"), value.streamingGraph},
    };
}

void LDActuatorChannelModel::insert(int index, ActuatorChannel row)
{
    insertMerged(index, row, &ActuatorChannel::currentId);
}

void LDActuatorChannelModel::set(int row, const ActuatorChannel& value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = value;
    const QModelIndex at = index(row);
    emit dataChanged(at, at,
                     {moduleNameRole, channelNameRole, statusRole, currentRole, currentIdRole, streamingRole,
                      streamingGraphRole});
}

void LDActuatorChannelModel::remove(int row)
{
    removeAt(row);
}

void LDActuatorChannelModel::reset()
{
    clearRows();
}

void LDActuatorChannelModel::updateStreaming(const QString& section)
{
    std::vector<KivoComms::LDStartSessionEntry> entries;
    for (int i = 0; i < m_rows.size(); ++i) {
        ActuatorChannel& row = m_rows[i];
        const bool open = row.moduleName == section;
        row.streaming = open;
        row.streamingGraph = open && row.currentId != NOT_USED;
        if (open) {
            entries.push_back({row.nodeAddress, uint16_t(row.statusId)});
            entries.push_back({row.nodeAddress, uint16_t(row.currentId)});
        }
        const QModelIndex at = index(i);
        emit dataChanged(at, at, {streamingRole, streamingGraphRole});
    }
    emit streamEntriesChanged(entries);
}

int LDActuatorChannelModel::currentAxisLimit(double minimum, double maximum)
{
    const double reach = std::max(std::abs(minimum), std::abs(maximum));
    return reach <= 10 ? 10 : reach <= 15 ? 15 : 20;
}

void LDActuatorChannelModel::setCurrent(KivoComms::LDValue data, double time)
{
    const int row = LDChannelRows::rowOfSample(m_rows, data.streamId);
    if (row < 0)
        return;
    ActuatorChannel& channel = m_rows[row];
    channel.current = data.value;
    channel.maxCurrent = std::max(channel.maxCurrent, data.value);
    channel.minCurrent = std::min(channel.minCurrent, data.value);
    channel.yAxisMax = currentAxisLimit(channel.minCurrent, channel.maxCurrent);
    const QModelIndex at = index(row);
    emit newChartValue(time, data.value, m_proxy->mapFromSource(at).row());
    emit dataChanged(at, at, {currentRole, minCurrentRole, maxCurrentRole, yAxisMaxRole});
}

void LDActuatorChannelModel::setStatus(KivoComms::LDValue data)
{
    const int row = LDChannelRows::rowOfSample(m_rows, data.streamId);
    if (row < 0)
        return;
    m_rows[row].status = LiveDiagnosticsTexts::actuatorStatusText(LDChannelRows::statusNumber(data.value));
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {statusRole});
}
