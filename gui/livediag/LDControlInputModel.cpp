#include "gui/livediag/LDControlInputModel.h"

#include "gui/livediag/LDChannelRows.h"
#include "gui/livediag/LiveDiagnosticsTexts.h"

LDControlInputModel::LDControlInputModel(QObject* parent)
    : LDChannelListModel<ControlInput>(parent)
{
}

QVariant LDControlInputModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ControlInput& row = m_rows[index.row()];
    switch (role) {
    case moduleNameRole: return row.moduleName;
    case channelNameRole: return row.channelName;
    case statusRole: return row.status;
    case resistanceRole: return row.resistance;
    case resistanceIdRole: return row.resistanceId;
    case streamingRole: return row.streaming;
    default: return QVariant();
    }
}

QHash<int, QByteArray> LDControlInputModel::roleNames() const
{
    static const QHash<int, QByteArray> names = {
        {moduleNameRole, "moduleName"}, {channelNameRole, "channelName"},   {statusRole, "status"},
        {resistanceRole, "resistance"}, {resistanceIdRole, "resistanceId"}, {streamingRole, "streaming"},
    };
    return names;
}

QVariantMap LDControlInputModel::get(int row) const
{
    const ControlInput value = row >= 0 && row < m_rows.size() ? m_rows[row] : ControlInput();
    return {
        {QStringLiteral("moduleName"), value.moduleName}, {QStringLiteral("channelName"), value.channelName},
        {QStringLiteral("status"), value.status},         {QStringLiteral("resistance"), value.resistance},
        {QStringLiteral("resistanceId"), value.resistanceId}, {QStringLiteral("streaming"), value.streaming},
    };
}

void LDControlInputModel::insert(int index, ControlInput row)
{
    insertMerged(index, row, &ControlInput::resistanceId);
}

void LDControlInputModel::set(int row, const ControlInput& value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = value;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {moduleNameRole, channelNameRole, statusRole, resistanceRole, streamingRole});
}

void LDControlInputModel::remove(int row)
{
    removeAt(row);
}

void LDControlInputModel::reset()
{
    clearRows();
}

void LDControlInputModel::updateStreaming(const QString& section)
{
    std::vector<KivoComms::LDStartSessionEntry> entries;
    for (int i = 0; i < m_rows.size(); ++i) {
        ControlInput& row = m_rows[i];
        row.streaming = row.moduleName == section;
        if (row.streaming) {
            entries.push_back({row.nodeAddress, uint16_t(row.statusId)});
            entries.push_back({row.nodeAddress, uint16_t(row.resistanceId)});
        }
        const QModelIndex at = index(i);
        emit dataChanged(at, at, {streamingRole});
    }
    emit streamEntriesChanged(entries);
}

void LDControlInputModel::setResistance(KivoComms::LDValue data)
{
    const int row = LDChannelRows::rowOfSample(m_rows, data.streamId);
    if (row < 0)
        return;
    m_rows[row].resistance = data.value;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {resistanceRole});
}

void LDControlInputModel::setStatus(KivoComms::LDValue data)
{
    const int row = LDChannelRows::rowOfSample(m_rows, data.streamId);
    if (row < 0)
        return;
    m_rows[row].status = LiveDiagnosticsTexts::controlInputStatusText(LDChannelRows::statusNumber(data.value));
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {statusRole});
}
