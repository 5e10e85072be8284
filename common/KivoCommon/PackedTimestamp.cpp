/*
 * Converts between QDateTime and the five packed bytes in two stages that meet in TimestampParts.
 * One stage turns a date-time into seconds and milliseconds since 2010, the other shifts those two
 * numbers into bytes. The functions on byte arrays chain both stages, so the epoch arithmetic and
 * the bit layout can each change without the other.
 */
#include "KivoCommon/PackedTimestamp.h"

namespace {

// Byte i of the array, 0 past its end.
quint32 byteAt(const QByteArray& bytes, int i)
{
    // Goes through quint8 because char may be signed: 0xF4 would otherwise widen to 0xFFFFFFF4.
    return i < bytes.size() ? quint32(quint8(bytes.at(i))) : 0u;
}

} // namespace

QByteArray toPackedTimestamp(const QDateTime& dateTime)
{
    const TimestampParts parts = toTimestampParts(dateTime);
    const std::array<quint8, kPackedTimestampSize> packed = packTimestampParts(parts.seconds, parts.milliseconds);
    return QByteArray(reinterpret_cast<const char*>(packed.data()), kPackedTimestampSize);
}

void fromPackedTimestamp(QDateTime& dateTime, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    std::array<quint8, kPackedTimestampSize> packed{};
    for (int i = 0; i < kPackedTimestampSize; ++i)
        packed[std::size_t(i)] = quint8(byteAt(bytes, i));
    const TimestampParts parts = unpackTimestampParts(packed);
    setFromTimestampParts(dateTime, parts.seconds, parts.milliseconds);
}

void fromPackedTimestamp(const QByteArray& bytes, QDateTime& dateTime)
{
    fromPackedTimestamp(dateTime, bytes);
}

// Second 1 and 500 ms (0x1F4) give 00 00 00 05 F4: byte 3 is 1 << 2 plus the top milliseconds bit.
// Each cast to quint8 cuts off the bits that an earlier byte already holds.
std::array<quint8, kPackedTimestampSize> packTimestampParts(quint32 seconds, quint16 milliseconds)
{
    const quint32 s = seconds & 0x3FFFFFFFu; // 30 bits: wraps in 2044
    const quint32 ms = milliseconds & 0x3FFu;
    return {quint8(s >> 22), quint8(s >> 14), quint8(s >> 6), quint8((s << 2) | (ms >> 8)), quint8(ms)};
}

TimestampParts unpackTimestampParts(const std::array<quint8, kPackedTimestampSize>& bytes)
{
    TimestampParts parts;
    parts.seconds = (quint32(bytes[0]) << 22) | (quint32(bytes[1]) << 14) | (quint32(bytes[2]) << 6) | (bytes[3] >> 2);
    parts.milliseconds = quint16(((bytes[3] & 0x3u) << 8) | bytes[4]);
    return parts;
}

QDateTime makeUtcDateTime()
{
    QDateTime dateTime;
    dateTime.setTimeSpec(Qt::UTC);
    return dateTime;
}

QDateTime utcDateTimeFromParts(quint32 seconds, quint16 milliseconds)
{
    // Widened before the multiplication, which would overflow 32 bits after about 50 days.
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
    // Whole milliseconds since 2010, so the division and remainder below split it without
    // rounding.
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
