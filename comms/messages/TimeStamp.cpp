/*
 * Converts the chair's time stamp to and from its wire bytes and QDateTime, and makes one from
 * Unix time. Bit packing and calendar conversion are left to the shared packed time stamp
 * functions, and the two assertions stop the build if their size or epoch departs from the
 * constants used here.
 */
#include "comms/messages/TimeStamp.h"

#include "KivoCommon/PackedTimestamp.h"

#include <algorithm>
#include <array>

namespace KivoComms {

static_assert(TimeStamp::Size == std::size_t(kPackedTimestampSize), "one layout for both time stamps");
static_assert(TimeStamp::EpochUnixSeconds * 1000 == kPackedTimestampEpochMs, "one epoch for both time stamps");

TimeStamp TimeStamp::now()
{
    return fromUnixSeconds(QDateTime::currentSecsSinceEpoch());
}

TimeStamp TimeStamp::fromUnixSeconds(int64_t unixSeconds)
{
    TimeStamp stamp;
    // Only a time after the epoch is subtracted, so the difference is positive: 1262304060 gives
    // 60. Anything earlier keeps the default 0.
    if (unixSeconds > EpochUnixSeconds)
        stamp.seconds = static_cast<uint32_t>(unixSeconds - EpochUnixSeconds);
    return stamp;
}

ByteVector TimeStamp::encode() const
{
    const std::array<quint8, kPackedTimestampSize> packed = packTimestampParts(seconds, milliseconds);
    return ByteVector(packed.begin(), packed.end());
}

std::optional<TimeStamp> TimeStamp::decode(const uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < Size)
        return std::nullopt;
    std::array<quint8, kPackedTimestampSize> packed;
    std::copy(bytes, bytes + Size, packed.begin());
    const TimestampParts parts = unpackTimestampParts(packed);
    return TimeStamp{parts.seconds, parts.milliseconds};
}

std::optional<TimeStamp> TimeStamp::decode(const ByteVector& bytes)
{
    return decode(bytes.data(), bytes.size());
}

TimeStamp TimeStamp::read(ByteScanner& scanner)
{
    const ByteVector bytes = scanner.readBytes(Size);
    // readBytes() has either delivered all Size bytes or thrown, so the optional holds a value
    // here.
    return *decode(bytes);
}

QDateTime TimeStamp::toDateTime() const
{
    return utcDateTimeFromParts(seconds, milliseconds);
}

TimeStamp TimeStamp::fromDateTime(const QDateTime& dateTime)
{
    const TimestampParts parts = toTimestampParts(dateTime);
    return TimeStamp{parts.seconds, parts.milliseconds};
}

bool operator==(const TimeStamp& a, const TimeStamp& b)
{
    // Compares the fields, not the instant: 1 s 1000 ms and 2 s 0 ms are unequal, although they
    // denote the same time.
    return a.seconds == b.seconds && a.milliseconds == b.milliseconds;
}

bool operator!=(const TimeStamp& a, const TimeStamp& b)
{
    return !(a == b);
}

std::string TimeStamp::toString(const TimeStamp* time)
{
    if (!time)
        return {};
    return std::to_string(time->seconds) + "s, " + std::to_string(time->milliseconds) + "ms";
}

} // namespace KivoComms
