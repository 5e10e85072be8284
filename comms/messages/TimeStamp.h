#pragma once

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ByteVector.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace KivoComms {

// The chair's time: seconds since 2010-01-01 00:00:00 UTC (30 bits used) and
// milliseconds (10 bits used). On the wire 5 bytes, the layout of the shared
// packed time stamp (KivoCommon/PackedTimestamp.h):
//   byte  bits
//   0     seconds 29-22
//   1     seconds 21-14
//   2     seconds 13-6
//   3     seconds 5-0, then milliseconds 9-8
//   4     milliseconds 7-0
// Encoding drops seconds bits above 29 and milliseconds bits above 9.
// Decoding needs 5 bytes (fewer: nothing) and ignores any after the fifth;
// milliseconds may read up to 1023, as the chair sends them.
// Value type; reentrant.
struct TimeStamp
{
    static constexpr std::size_t Size = 5;
    // 2010-01-01 00:00:00 UTC as Unix time.
    static constexpr int64_t EpochUnixSeconds = 1262304000;

    uint32_t seconds = 0;
    uint16_t milliseconds = 0;

    // The current time in whole seconds, milliseconds 0.
    static TimeStamp now();
    // The time stamp of a Unix time in whole seconds, milliseconds 0; a time
    // before 2010 gives the epoch itself.
    static TimeStamp fromUnixSeconds(int64_t unixSeconds);

    ByteVector encode() const;
    static std::optional<TimeStamp> decode(const uint8_t* bytes, std::size_t size);
    static std::optional<TimeStamp> decode(const ByteVector& bytes);
    // The next 5 bytes of a payload; throws ByteScanner::UnexpectedEOF
    // without moving when fewer are left.
    static TimeStamp read(ByteScanner& scanner);

    // As a UTC date-time (milliseconds above 999 carry into the seconds).
    QDateTime toDateTime() const;
    // From a date-time; invalid or before 2010 gives the epoch.
    static TimeStamp fromDateTime(const QDateTime& dateTime);

    // "<seconds>s, <milliseconds>ms".
    static std::string toString(const TimeStamp* time);
};

bool operator==(const TimeStamp& a, const TimeStamp& b);
bool operator!=(const TimeStamp& a, const TimeStamp& b);

} // namespace KivoComms
