/*
 * Checks that bytes survive the way from QByteArray to a vector and back, and that the null check
 * returns a valid pointer unchanged but throws on a null one.
 */
#include "KivoCommon/kivoparams/values/ByteConversions.h"
#include "KivoCommon/kivoparams/values/FailFast.h"

#include <gtest/gtest.h>

TEST(ByteConversions, RoundTripKeepsEveryByte)
{
    // A zero byte would end a C string early, and 0xFF and 0x80 are negative in a signed char.
    const QByteArray bytes = QByteArray::fromHex("00ff7f80");
    const std::vector<uint8_t> vector = Kivo::toByteVector(bytes);
    EXPECT_EQ(vector, (std::vector<uint8_t>{0x00, 0xFF, 0x7F, 0x80}));
    EXPECT_EQ(Kivo::toQByteArray(vector), bytes);
    EXPECT_TRUE(Kivo::toByteVector(QByteArray()).empty());
    EXPECT_TRUE(Kivo::toQByteArray({}).isEmpty());
}

TEST(FailFast, NullPointerThrowsALogicErrorNamingIt)
{
    int value = 3;
    EXPECT_EQ(Kivo::notNull(&value, "value"), &value);
    int* none = nullptr;
    try {
        Kivo::notNull(none, "advanced settings parameter");
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "null pointer: advanced settings parameter");
    }
    // The handler above accepts any std::logic_error; this line pins the exact exception type, and
    // does so for a shared_ptr.
    EXPECT_THROW(Kivo::notNull(std::shared_ptr<int>(), "shared"), Kivo::FailFast);
}
