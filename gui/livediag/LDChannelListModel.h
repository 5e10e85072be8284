#pragma once

#include "gui/livediag/LDChannelRows.h"

#include <QAbstractListModel>
#include <QVector>

// The list of one live-diagnostics screen whose rows are chair channels
// (actuator channels, control inputs): a channel's two streams arrive as
// separate rows and merge into one, and the rows stay ordered by status id.
// Row is the row type (see LDChannelRows); the model says how a changed row
// is published (set).
//
// Thread affinity: GUI thread.
template <class Row>
class LDChannelListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }
    const QVector<Row>& rows() const { return m_rows; }
    // Replaces the row and publishes the roles the model shows.
    virtual void set(int row, const Row& value) = 0;

protected:
    // Merges the row into the channel's row when there is one (it keeps the
    // ids the new row lacks; second names the second stream's id) and moves
    // it to its status place; else inserts it there (index when no status
    // orders it).
    template <class Second>
    void insertMerged(int index, Row row, Second second)
    {
        if (index < 0 || index > m_rows.size())
            return;
        const int existing = LDChannelRows::findChannel(m_rows, row.channelReason, row.prefix);
        if (existing >= 0) {
            LDChannelRows::takeOverIds(row, m_rows[existing], second);
            set(existing, row);
            // A status id that came with the merge places the row anew.
            const int destination = LDChannelRows::moveDestination(m_rows, existing);
            if (destination >= 0) {
                beginMoveRows(QModelIndex(), existing, existing, QModelIndex(), destination);
                m_rows.move(existing, destination > existing ? destination - 1 : destination);
                endMoveRows();
            }
            return;
        }
        const int at = LDChannelRows::placeByStatus(m_rows, row.statusId, index);
        beginInsertRows(QModelIndex(), at, at);
        m_rows.insert(at, row);
        endInsertRows();
    }
    void removeAt(int row)
    {
        if (row < 0 || row >= m_rows.size())
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    void clearRows()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    QVector<Row> m_rows;
};
