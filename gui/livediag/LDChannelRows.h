#pragma once

#include "KivoCommon/LiveDiagnosticsStreams.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

#include <QVector>

#include <cmath>
#include <vector>

// What the actuator-channel and control-input models share: a row per chair
// channel (channel reason and prefix, whatever node streams it) that merges
// the channel's status stream with its second stream (current or
// resistance), and the rows' order by status id. Row types have statusId,
// channelReason and prefix; Second names the row's second stream id.
//
// Value helpers; reentrant.
namespace LDChannelRows {

// The first row of the channel; -1 when none.
template <class Row>
int findChannel(const QVector<Row>& rows, int channelReason, uint8_t prefix, int skip = -1)
{
    for (int i = 0; i < rows.size(); ++i)
        if (i != skip && rows[i].channelReason == channelReason && rows[i].prefix == prefix)
            return i;
    return -1;
}

// The row a sample belongs to, through the stream catalogue; -1 when none.
template <class Row>
int rowOfSample(const QVector<Row>& rows, uint16_t streamId)
{
    const StreamInfo info = ldStreamInfo(LD_Dictionary(streamId));
    return findChannel(rows, info.channelReason, info.prefix);
}

// Where a row of that status id goes: before the first row (other than
// skip) whose status id is not smaller; fallback when there is none.
template <class Row>
int placeByStatus(const QVector<Row>& rows, int statusId, int fallback, int skip = -1)
{
    for (int i = 0; i < rows.size(); ++i)
        if (i != skip && rows[i].statusId >= statusId)
            return i;
    return fallback;
}

// The row takes over the ids it lacks from the channel's existing row.
template <class Row, class Second>
void takeOverIds(Row& incoming, const Row& existing, Second second)
{
    if (incoming.statusId == NOT_USED)
        incoming.statusId = existing.statusId;
    if (incoming.*second == NOT_USED)
        incoming.*second = existing.*second;
}

} // namespace LDChannelRows

namespace LDChannelRows {

// Where the row must move so that the rows stay ordered by status id (a
// destination as beginMoveRows takes it); -1 when it is in place.
template <class Row>
int moveDestination(const QVector<Row>& rows, int row)
{
    const int target = placeByStatus(rows, rows[row].statusId, rows.size(), row);
    return target == row + 1 ? -1 : target;
}

} // namespace LDChannelRows

namespace LDChannelRows {

// A status sample as a status number, the fraction dropped; -1 (an unknown
// status) for a value no status can have.
inline int statusNumber(double value)
{
    return std::isfinite(value) && std::abs(value) < 1e6 ? int(value) : -1;
}

} // namespace LDChannelRows
