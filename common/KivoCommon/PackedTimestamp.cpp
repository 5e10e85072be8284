#include "KivoCommon/PackedTimestamp.h"

namespace {

// Byte i of the array, 0 past its end.
quint32 byteAt(const QByteArray& bytes, int i)
{
    return i < bytes.size() ? quint32(quint8(bytes.at(i))) : 0u;
}

} // namespace

QByteArray toPackedTimestamp(const QDateTime& dateTime)
{
    const TimestampParts parts = toTimestampParts(dateTime);
    const quint32 s = parts.seconds & 0x3FFFFFFFu; // 30 bits: wraps in 2044
    const quint32 ms = parts.milliseconds;
    QByteArray bytes(kPackedTimestampSize, '\0');
    bytes[0] = char(quint8(s >> 22));
    bytes[1] = char(quint8(s >> 14));
    bytes[2] = char(quint8(s >> 6));
    bytes[3] = char(quint8((s << 2) | (ms >> 8)));
    bytes[4] = char(quint8(ms));
    return bytes;
}

void fromPackedTimestamp(QDateTime& dateTime, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const quint32 b3 = byteAt(bytes, 3);
    const quint32 s = (byteAt(bytes, 0) << 22) | (byteAt(bytes, 1) << 14) | (byteAt(bytes, 2) << 6) | (b3 >> 2);
    const quint32 ms = ((b3 & 0x3u) << 8) | byteAt(bytes, 4);
    setFromTimestampParts(dateTime, s, quint16(ms));
}

void fromPackedTimestamp(const QByteArray& bytes, QDateTime& dateTime)
{
    fromPackedTimestamp(dateTime, bytes);
}

QDateTime makeUtcDateTime()
{
    QDateTime dateTime;
    dateTime.setTimeSpec(Qt::UTC);
    return dateTime;
}

QDateTime utcDateTimeFromParts(quint32 seconds, quint16 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds) * 1000 + milliseconds + kPackedTimestampEpochMs, Qt::UTC);
}

void setFromTimestampParts(QDateTime& dateTime, quint32 seconds, quint16 milliseconds)
{
    dateTime = utcDateTimeFromParts(seconds, milliseconds);
}

TimestampParts toTimestampParts(const QDateTime& dateTime)
{
    TimestampParts parts;
    if (!dateTime.isValid())
        return parts;
    const qint64 sinceEpoch = dateTime.toMSecsSinceEpoch() - kPackedTimestampEpochMs;
    if (sinceEpoch < 0)
        return parts; // the shifts of a negative count would give garbage bytes
    parts.seconds = quint32(sinceEpoch / 1000);
    parts.milliseconds = quint16(sinceEpoch % 1000);
    return parts;
}

void toTimestampParts(const QDateTime& dateTime, quint32& seconds, quint16& milliseconds)
{
    const TimestampParts parts = toTimestampParts(dateTime);
    seconds = parts.seconds;
    milliseconds = parts.milliseconds;
}
