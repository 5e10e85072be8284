/*
 * Holds measurement rows in a flat list and exposes them to views through roles, with two proxies
 * on top that both sort by stream id. One proxy keeps just the rows flagged as streaming, the
 * other keeps them all. Rows are found by stream id when samples arrive, so an id occurs at most
 * once as long as rows enter through insert. Choosing a module flips the streaming flags and
 * announces the matching streams, which is how a session for them gets requested.
 */
#include "gui/livediag/LDSimpleMeasurementModel.h"

LDSimpleMeasurementModel::LDSimpleMeasurementModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_proxy(new QSortFilterProxyModel(this))
    , m_sorted(new QSortFilterProxyModel(this))
{
    // Both proxies have this object as source and as parent, so they are deleted with it. Dynamic
    // sorting makes them follow later inserts and flag changes without another call to sort.
    for (QSortFilterProxyModel* proxy : {m_proxy, m_sorted}) {
        proxy->setSourceModel(this);
        proxy->setSortRole(idRole);
        proxy->setDynamicSortFilter(true);
        proxy->sort(0, Qt::AscendingOrder);
    }
    m_proxy->setFilterRole(streamingRole);
    // The filter compares text: a bool role value converts to "true" or "false", and the anchors
    // demand the whole word.
    m_proxy->setFilterRegularExpression(QStringLiteral("^true$"));
}

int LDSimpleMeasurementModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant LDSimpleMeasurementModel::data(const QModelIndex& index, int role) const
{
    // Row m_rows.size() is already out of range: with 3 rows, 0 to 2 are served.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const Measurement& row = m_rows[index.row()];
    switch (role) {
    case moduleNameRole: return row.moduleName;
    case channelNameRole: return row.channelName;
    case valueRole: return row.value;
    case dataRole: return row.dataType;
    case streamingRole: return row.streaming;
    case idRole: return row.id;
    default: return QVariant();
    }
}

QHash<int, QByteArray> LDSimpleMeasurementModel::roleNames() const
{
    static const QHash<int, QByteArray> names = {
        {moduleNameRole, "moduleName"}, {channelNameRole, "channelName"}, {valueRole, "value"},
        {dataRole, "dataType"},         {streamingRole, "streaming"},     {idRole, "id"},
    };
    return names;
}

QVariantMap LDSimpleMeasurementModel::get(int row) const
{
    // An invalid row yields a default Measurement, so the map has the same keys either way, with
    // id 0 and empty names.
    const Measurement value = row >= 0 && row < m_rows.size() ? m_rows[row] : Measurement();
    return {
        {QStringLiteral("moduleName"), value.moduleName}, {QStringLiteral("channelName"), value.channelName},
        {QStringLiteral("value"), value.value},           {QStringLiteral("dataType"), value.dataType},
        {QStringLiteral("streaming"), value.streaming},   {QStringLiteral("id"), value.id},
    };
}

int LDSimpleMeasurementModel::rowOfStream(int id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    return -1;
}

void LDSimpleMeasurementModel::insert(int index, const Measurement& row)
{
    // An index equal to the size appends: with 3 rows, 3 is accepted and 4 is ignored. This check
    // comes first, so a bad index also prevents the replacement of an existing row.
    if (index < 0 || index > m_rows.size())
        return;
    const int existing = rowOfStream(row.id);
    if (existing >= 0) {
        set(existing, row);
        return;
    }
    // Views and proxies rely on the begin and end calls enclosing the change to m_rows.
    beginInsertRows(QModelIndex(), index, index);
    m_rows.insert(index, row);
    endInsertRows();
}

void LDSimpleMeasurementModel::set(int row, const Measurement& value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = value;
    const QModelIndex at = index(row);
    // idRole is not announced, so a caller should keep the row's id; insert does, as it looked the
    // row up by that id.
    emit dataChanged(at, at, {moduleNameRole, channelNameRole, valueRole, dataRole, streamingRole});
}

void LDSimpleMeasurementModel::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void LDSimpleMeasurementModel::reset()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void LDSimpleMeasurementModel::updateStreaming(const QString& section)
{
    std::vector<KivoComms::LDStartSessionEntry> entries;
    for (int i = 0; i < m_rows.size(); ++i) {
        Measurement& row = m_rows[i];
        row.streaming = row.moduleName == section;
        if (row.streaming)
            entries.push_back({row.nodeAddress, uint16_t(row.id)});
        const QModelIndex at = index(i);
        emit dataChanged(at, at, {streamingRole});
    }
    // Emitted once, after every flag is set, because the receiver may start a session and wait in
    // a local event loop. With modules A, A, B and section B, the list has one entry.
    emit streamEntriesChanged(entries);
}

void LDSimpleMeasurementModel::setValue(KivoComms::LDValue data, double time)
{
    const int row = rowOfStream(data.streamId);
    if (row < 0)
        return;
    m_rows[row].value = data.value;
    const QModelIndex at = index(row);
    // The chart needs the proxy's row, not the source row. If ids 0 to 6 are present and 1 to 6
    // are streaming, id 3 maps to proxy row 2 and id 0 to -1.
    emit newChartValue(time, data.value, m_proxy->mapFromSource(at).row());
    emit dataChanged(at, at, {valueRole});
}
