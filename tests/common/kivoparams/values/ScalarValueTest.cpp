/*
 * Checks a number kept as a signed 32-bit word in which 65536 stands for 1.0, together with a
 * separate null state. The tests cover conversion from double with rounding and clamping, the
 * different readings of the same word, limit checks with a tolerance of one step, and transport in
 * a QVariant. Null has the raw word 0 but is not equal to the number zero.
 */
#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Kivo::ScalarValue;

TEST(ScalarValue, FromDoubleRoundsHalvesUpAlsoForNegatives)
{
    struct Case
    {
        double x;
        int32_t raw;
    };
    // Halves go towards plus infinity, not away from zero: -1.5 steps give -1 and -2.5 give -2,
    // while 1.5 give 2. In the last case 32767.5 * 65536 is 2147450880, which still fits the word.
    const Case cases[] = {
        {0.5 / 65536, 1},    {-0.5 / 65536, 0},   {-1.5 / 65536, -1}, {-2.5 / 65536, -2},
        {-2.6 / 65536, -3},  {1.5 / 65536, 2},    {0.4 / 65536, 0},   {0.5, 32768},
        {-0.5, -32768},      {1.0, 65536},        {0.0, 0},           {-1.0 / 65536, -1},
        {32767.5, 2147450880},
    };
    for (const Case& c : cases) {
        // The trace shows the input in steps of the raw word, so a failure reads as -1.5 and not
        // as a tiny fraction.
        SCOPED_TRACE(c.x * 65536);
        const ScalarValue v = ScalarValue::fromDouble(c.x);
        EXPECT_EQ(v.raw(), c.raw);
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(ScalarValue::rawFromDouble(c.x), c.raw);
    }
}

TEST(ScalarValue, FromDoubleClampsOutOfRangeAndNanGivesNull)
{
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    struct Case
    {
        double x;
        int32_t raw;
    };
    // 32768.0 would need the word 2147483648, one more than fits, while -32768.0 is exactly the
    // lowest word. 32767.99999 is about 2147483647.34 steps and reaches the highest word by
    // rounding.
    const Case cases[] = {
        {32768.0, highest},
        {1e12, highest},
        {std::numeric_limits<double>::infinity(), highest},
        {-32768.0, lowest},
        {-32768.5, lowest},
        {-1e300, lowest},
        {-std::numeric_limits<double>::infinity(), lowest},
        {32767.99999, highest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ScalarValue::fromDouble(c.x).raw(), c.raw);
        EXPECT_FALSE(ScalarValue::fromDouble(c.x).isNull());
    }
    EXPECT_TRUE(ScalarValue::fromDouble(std::nan("")).isNull());
    // The raw form has no way to express null, so NaN becomes 0 there.
    EXPECT_EQ(ScalarValue::rawFromDouble(std::nan("")), 0);
}

TEST(ScalarValue, RawWordReadsAsSignedFixedPointOrUnsigned)
{
    // Read as signed, the word is -2147483648, and divided by 65536 that is -32768.
    EXPECT_EQ(ScalarValue::fromRaw(int32_t(0x80000000u)).toDouble(), -32768.0);
    EXPECT_NEAR(ScalarValue::fromRaw(0x7FFFFFFF).toDouble(), 32767.9999847, 1e-7);
    EXPECT_EQ(ScalarValue::doubleFromRaw(-32768), -0.5);
    EXPECT_EQ(ScalarValue::fromRaw(-1).toUInt(), 0xFFFFFFFFu);
    EXPECT_TRUE(ScalarValue::fromRaw(-1).toBool());
    EXPECT_FALSE(ScalarValue::fromRaw(0).toBool());
    // A true is the word 1, not 65536, so it is not the same value as the number 1.0.
    EXPECT_EQ(ScalarValue::fromBool(true).raw(), 1);
    EXPECT_FALSE(ScalarValue::fromBool(false).isNull());
}

TEST(ScalarValue, NullDiffersFromEveryNumberIncludingZero)
{
    const ScalarValue none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.raw(), 0);
    // Both sides have the raw word 0, so equality must compare the null state too.
    EXPECT_NE(none, ScalarValue::fromRaw(0));
    EXPECT_EQ(none, ScalarValue());
    EXPECT_EQ(ScalarValue::fromRaw(5), ScalarValue::fromRaw(5));
    EXPECT_NE(ScalarValue::fromRaw(5), ScalarValue::fromRaw(6));

    ScalarValue set;
    // Writing a word ends the null state, even when the word is 0 as before.
    set.setRaw(0);
    EXPECT_FALSE(set.isNull());
    EXPECT_EQ(set, ScalarValue::fromRaw(0));
}

TEST(ScalarValue, LimitChecksLetOneLsbPass)
{
    const ScalarValue limit = ScalarValue::fromRaw(100);
    EXPECT_TRUE(ScalarValue::fromRaw(99).geWithinOneLsb(limit));
    EXPECT_FALSE(ScalarValue::fromRaw(98).geWithinOneLsb(limit));
    EXPECT_TRUE(ScalarValue::fromRaw(101).leWithinOneLsb(limit));
    EXPECT_FALSE(ScalarValue::fromRaw(102).leWithinOneLsb(limit));
    // At the ends of the word range the tolerance does not wrap around.
    const ScalarValue lowest = ScalarValue::fromRaw(std::numeric_limits<int32_t>::min());
    const ScalarValue highest = ScalarValue::fromRaw(std::numeric_limits<int32_t>::max());
    // Lowering the limit by one in 32 bits would wrap to the highest word and make this comparison
    // fail. Raising the highest limit by one has the same problem in the other direction.
    EXPECT_TRUE(lowest.geWithinOneLsb(lowest));
    EXPECT_FALSE(lowest.geWithinOneLsb(highest));
    EXPECT_TRUE(highest.leWithinOneLsb(highest));
    EXPECT_FALSE(highest.leWithinOneLsb(lowest));
}

TEST(ScalarValue, TravelsInQVariantUnderItsName)
{
    const int id = ScalarValue::metaTypeId();
    // A second call must return the same id and not register another type.
    EXPECT_EQ(id, ScalarValue::metaTypeId());
    EXPECT_EQ(QMetaType::type("Kivo::ScalarValue"), id);
    const QVariant v = QVariant::fromValue(ScalarValue::fromRaw(42));
    EXPECT_EQ(v.value<ScalarValue>(), ScalarValue::fromRaw(42));
    // A value Qt makes without a source is null.
    const QVariant made(id, nullptr);
    EXPECT_TRUE(made.value<ScalarValue>().isNull());
}
