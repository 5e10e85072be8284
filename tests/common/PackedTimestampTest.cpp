/*
 * Tests the five-byte timestamp and the conversions between date-times and separate seconds and
 * milliseconds, both counted from the start of 2010 in UTC. The packed form is one big-endian
 * 40-bit number with the seconds in the upper 30 bits and the milliseconds in the lower 10.
 * Instants that are invalid or earlier than 2010 become zero in both forms. Only the packed form
 * wraps after 2^30 seconds; the separate parts use the full 32 bits.
 */
#include "KivoCommon/PackedTimestamp.h"

#include <gtest/gtest.h>

namespace {

// The validity check guards the test data: a mistyped instant would be an invalid date-time, which
// encodes as five zero bytes and could pass where zeros are expected.
QDateTime utc(const char* iso)
{
    QDateTime dateTime = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    EXPECT_TRUE(dateTime.isValid()) << iso;
    return dateTime;
}

QByteArray bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Converts to UTC first, so the text depends on the instant alone and not on the time spec the
// date-time carries.
QString iso(const QDateTime& dateTime)
{
    return dateTime.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

TEST(PackedTimestamp, EncodesKnownInstantsAndDecodesThemBack)
{
    struct Case
    {
        const char* instant;
        const char* hex;
    };
    // One second and one millisecond give 1 * 1024 + 1 = 0x401. The instant in 2044 is the last
    // that fits: all 30 seconds bits are set and 999 is 0x3E7, hence the ending FFE7.
    const Case cases[] = {
        {"2010-01-01T00:00:00.000Z", "0000000000"},
        {"2010-01-01T00:00:01.001Z", "0000000401"},
        {"2020-01-01T00:00:00.000Z", "4B3A980000"},
        {"2025-06-15T12:34:56.789Z", "74460BC315"},
        {"2044-01-10T13:37:03.999Z", "FFFFFFFFE7"},
        {"2012-03-04T05:06:07.999Z", "1056F4FFE7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant);
        EXPECT_EQ(toPackedTimestamp(utc(c.instant)).toHex().toUpper(), QByteArray(c.hex));
        QDateTime decoded;
        fromPackedTimestamp(decoded, bytes(c.hex));
        // Checked separately because comparing date-times, or their text from iso(), looks only at
        // the instant and would not notice another time spec.
        EXPECT_EQ(decoded.timeSpec(), Qt::UTC);
        EXPECT_EQ(iso(decoded), QString::fromLatin1(c.instant));
    }
}

TEST(PackedTimestamp, EncodesTheInstantWhateverTheTimeZone)
{
    EXPECT_EQ(toPackedTimestamp(utc("2025-06-15T14:34:56.789+02:00")), bytes("74460BC315"));
    // The local time depends on the zone of the machine running the test; the bytes must not.
    EXPECT_EQ(toPackedTimestamp(utc("2025-06-15T12:34:56.789Z").toLocalTime()), bytes("74460BC315"));
}

TEST(PackedTimestamp, InvalidAndPre2010InstantsEncodeAsTheEpoch)
{
    EXPECT_EQ(toPackedTimestamp(QDateTime()), bytes("0000000000"));
    EXPECT_EQ(toPackedTimestamp(makeUtcDateTime()), bytes("0000000000"));
    EXPECT_EQ(toPackedTimestamp(utc("2009-12-31T23:59:59.999Z")), bytes("0000000000"));
    EXPECT_EQ(toPackedTimestamp(utc("1970-01-01T00:00:00.000Z")), bytes("0000000000"));
}

// 13:37:04 lies 2^30 seconds after the epoch, one more than 30 bits hold, so the count starts
// again at 0. At 13:37:05.500 it is 1, which gives 1024 + 500 = 0x5F4.
TEST(PackedTimestamp, SecondsWrapAfter2044)
{
    EXPECT_EQ(toPackedTimestamp(utc("2044-01-10T13:37:04.000Z")), bytes("0000000000"));
    EXPECT_EQ(toPackedTimestamp(utc("2044-01-10T13:37:05.500Z")), bytes("00000005F4"));
}

TEST(PackedTimestamp, DecodesEveryNonEmptyArray)
{
    struct Case
    {
        const char* hex;
        const char* instant;
    };
    // Short input is filled with zero bytes on the right: 00000004 reads as 0000000400, which is
    // one second, and 01 as 2^32, which is 2^22 seconds after the shift by 10. With all bits set,
    // the 1023 ms carry into the next second.
    const Case cases[] = {
        {"FFFFFFFFFF", "2044-01-10T13:37:04.023Z"}, // ms reads up to 1023
        {"00000004", "2010-01-01T00:00:01.000Z"},   // a missing byte counts as 0
        {"00", "2010-01-01T00:00:00.000Z"},
        {"01", "2010-02-18T13:05:04.000Z"},         // 2^22 s
        {"74460BC315AABBCC", "2025-06-15T12:34:56.789Z"}, // bytes after the fifth are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // Starts from a valid date that no case expects, so a decode that left its target alone
        // would fail.
        QDateTime decoded = QDateTime::fromString(QStringLiteral("2001-02-03T04:05:06Z"), Qt::ISODate);
        fromPackedTimestamp(decoded, bytes(c.hex));
        EXPECT_TRUE(decoded.isValid());
        EXPECT_EQ(iso(decoded), QString::fromLatin1(c.instant));
    }
}

// Only an empty array leaves the target as it was; a single zero byte already sets it to the
// epoch.
TEST(PackedTimestamp, EmptyArrayLeavesTheDateTimeUnchanged)
{
    QDateTime invalid;
    fromPackedTimestamp(invalid, QByteArray());
    EXPECT_FALSE(invalid.isValid());

    const QDateTime original = utc("2021-07-08T09:10:11.012Z");
    QDateTime kept = original;
    fromPackedTimestamp(kept, QByteArray());
    EXPECT_EQ(kept, original);
}

// The overloads take the target first or last; the other argument holds the bytes.
TEST(PackedTimestamp, BothArgumentOrdersDecodeAlike)
{
    QDateTime a;
    QDateTime b;
    fromPackedTimestamp(a, bytes("4B3A980000"));
    fromPackedTimestamp(bytes("4B3A980000"), b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(iso(b), QStringLiteral("2020-01-01T00:00:00.000Z"));
}

TEST(PackedTimestamp, RoundTripKeepsMilliseconds)
{
    // The values sit at the edges of a second and a day, and the last one is the final millisecond
    // before the seconds wrap.
    const qint64 offsets[] = {0, 1, 999, 1000, 1001, 86399999, 123456789012, (qint64(1) << 30) * 1000 - 1};
    for (qint64 offset : offsets) {
        SCOPED_TRACE(offset);
        const QDateTime original = QDateTime::fromMSecsSinceEpoch(kPackedTimestampEpochMs + offset, Qt::UTC);
        QDateTime decoded;
        fromPackedTimestamp(decoded, toPackedTimestamp(original));
        EXPECT_EQ(decoded.toMSecsSinceEpoch(), original.toMSecsSinceEpoch());
    }
}

TEST(TimestampParts, NullUtcDateTimeKeepsItsSpec)
{
    const QDateTime dateTime = makeUtcDateTime();
    EXPECT_TRUE(dateTime.isNull());
    EXPECT_FALSE(dateTime.isValid());
    EXPECT_EQ(dateTime.timeSpec(), Qt::UTC);
}

TEST(TimestampParts, PartsAndDateTimesConvertBothWays)
{
    struct Case
    {
        quint32 seconds;
        quint16 milliseconds;
        const char* instant;
    };
    const Case cases[] = {
        {0, 0, "2010-01-01T00:00:00.000Z"},
        {1, 1, "2010-01-01T00:00:01.001Z"},
        {315532800, 0, "2020-01-01T00:00:00.000Z"},
        {487686896, 789, "2025-06-15T12:34:56.789Z"},
        {1073741823, 999, "2044-01-10T13:37:03.999Z"},
        {4294967295u, 999, "2146-02-07T06:28:15.999Z"}, // no 30-bit limit here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant);
        const QDateTime made = utcDateTimeFromParts(c.seconds, c.milliseconds);
        EXPECT_TRUE(made.isValid());
        EXPECT_EQ(made.timeSpec(), Qt::UTC);
        EXPECT_EQ(iso(made), QString::fromLatin1(c.instant));

        QDateTime set = makeUtcDateTime();
        setFromTimestampParts(set, c.seconds, c.milliseconds);
        EXPECT_EQ(set, made);

        const TimestampParts parts = toTimestampParts(made);
        EXPECT_EQ(parts.seconds, c.seconds);
        EXPECT_EQ(parts.milliseconds, c.milliseconds);
        // The 7s are sentinels: an output that was not written would show, above all in the case
        // that expects zeros.
        quint32 seconds = 7;
        quint16 milliseconds = 7;
        toTimestampParts(made, seconds, milliseconds);
        EXPECT_EQ(seconds, c.seconds);
        EXPECT_EQ(milliseconds, c.milliseconds);
    }
}

TEST(TimestampParts, MillisecondsAboveAThousandCarryIntoSeconds)
{
    // 1 s and 1023 ms add up to 2023 ms, so reading the parts back gives 2 and 23, not the values
    // put in.
    const QDateTime dateTime = utcDateTimeFromParts(1, 1023);
    EXPECT_EQ(iso(dateTime), QStringLiteral("2010-01-01T00:00:02.023Z"));
    const TimestampParts parts = toTimestampParts(dateTime);
    EXPECT_EQ(parts.seconds, 2u);
    EXPECT_EQ(parts.milliseconds, 23);
}

TEST(TimestampParts, InvalidAndPre2010InstantsGiveZeroParts)
{
    const QDateTime instants[] = {QDateTime(), makeUtcDateTime(), utc("2009-12-31T23:59:59.999Z")};
    for (const QDateTime& instant : instants) {
        SCOPED_TRACE(instant.toString(Qt::ISODateWithMs).toStdString());
        quint32 seconds = 7;
        quint16 milliseconds = 7;
        toTimestampParts(instant, seconds, milliseconds);
        EXPECT_EQ(seconds, 0u);
        EXPECT_EQ(milliseconds, 0);
    }
}
