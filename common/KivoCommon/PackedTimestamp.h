#pragma once

#include <QByteArray>
#include <QDateTime>

#include <array>

// The shared 5-byte time stamp: whole seconds since 2010-01-01T00:00:00Z in
// 30 bits, then milliseconds in 10 bits, big-endian bit packing.
//
//   byte | bits
//   -----+----------------------------------------------
//    0   | s[29..22]
//    1   | s[21..14]
//    2   | s[13..6]
//    3   | s[5..0] << 2 | ms[9..8]
//    4   | ms[7..0]
//
// Encoding: an invalid instant, or one before 2010, gives 00 00 00 00 00 (the
// epoch itself). Seconds wrap modulo 2^30, so 2044-01-10T13:37:04Z encodes as
// the epoch again.
// Decoding: an empty array leaves the date-time unchanged; missing bytes of a
// shorter array count as 0 and bytes after the fifth are ignored, so every
// non-empty array gives a valid UTC time (ms may read up to 1023).
// Free functions, reentrant.

// 2010-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 kPackedTimestampEpochMs = 1262304000000;
constexpr int kPackedTimestampSize = 5;

QByteArray toPackedTimestamp(const QDateTime& dateTime);

void fromPackedTimestamp(QDateTime& dateTime, const QByteArray& bytes);
// The same with the arguments the other way round.
void fromPackedTimestamp(const QByteArray& bytes, QDateTime& dateTime);

// A null date-time whose time spec is UTC.
QDateTime makeUtcDateTime();

// The parts of a time stamp: seconds and milliseconds since 2010-01-01T00:00:00Z.
struct TimestampParts
{
    quint32 seconds = 0;
    quint16 milliseconds = 0;
};

// The five bytes of seconds and milliseconds as they are, without a date:
// seconds bits above 29 and milliseconds bits above 9 are dropped, so
// milliseconds up to 1023 survive a round trip.
std::array<quint8, kPackedTimestampSize> packTimestampParts(quint32 seconds, quint16 milliseconds);
// The inverse over exactly five bytes.
TimestampParts unpackTimestampParts(const std::array<quint8, kPackedTimestampSize>& bytes);

// The UTC date-time seconds * 1000 + ms after 2010-01-01T00:00:00Z.
QDateTime utcDateTimeFromParts(quint32 seconds, quint16 milliseconds);
// Sets dateTime to that instant, in UTC.
void setFromTimestampParts(QDateTime& dateTime, quint32 seconds, quint16 milliseconds);

// The inverse: milliseconds are 0..999. An invalid or pre-2010 instant gives 0
// and 0, like the packed form.
TimestampParts toTimestampParts(const QDateTime& dateTime);
void toTimestampParts(const QDateTime& dateTime, quint32& seconds, quint16& milliseconds);
