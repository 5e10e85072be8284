#include "SqlTestConnection.h"

#include "sqlext/UserNavigationCodec.h"

#include <gtest/gtest.h>

using namespace KivoSql;

namespace {
// One profile (id 1, flags 0x01) with one Drive function (id 1, input 0, prefix 1, flags 0x02).
const char* const kOneProfile = "01 | 01 01 01 | 01 00 00 01 00 02";
} // namespace

TEST(UserNavigationCodec, DecodesProfilesAndFunctions)
{
    const CodecResult<UserNavigationTable> result = UserNavigationCodec::decode(hexBytes(kOneProfile));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.value.profiles.size(), 1u);
    const UserNavigationProfile& profile = result.value.profiles[0];
    EXPECT_EQ(profile.id, 1);
    EXPECT_EQ(profile.flags, 1);
    ASSERT_EQ(profile.functions.size(), 1u);
    EXPECT_EQ(profile.functions[0].id, 1);
    EXPECT_EQ(profile.functions[0].prefix, 1);
    EXPECT_EQ(profile.functions[0].flags, 2);
}

TEST(UserNavigationCodec, RejectsWhatTheTableCannotHold)
{
    struct Case
    {
        const char* hex;
        size_t profilesKept;
        const char* error;
    };
    const Case cases[] = {
        {"", 0, "user navigation table is empty"},
        {"00 00", 0, "1 bytes after the last of 0 profiles"},
        {"02 | 01 01 00", 1, "profile 1 at offset 4: header needs 3 bytes, 0 remain"},
        {"01 | 01 00 02 | 01 00 00 01 00 02 | 02", 0, "profile 0 at offset 1 announces 2 functions, 7 bytes remain"},
        {"01 | 01 00", 0, "profile 0 at offset 1: header needs 3 bytes, 2 remain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const CodecResult<UserNavigationTable> result = UserNavigationCodec::decode(hexBytes(c.hex));
        EXPECT_EQ(result.error, QLatin1String(c.error));
        EXPECT_EQ(result.value.profiles.size(), c.profilesKept);
    }
}

TEST(UserNavigationCodec, EncodesBackByteForByte)
{
    // Bits the table does not interpret, the reserved byte and a purpose 0xFF survive.
    const QByteArray blob = hexBytes("02 | 01 e1 01 | 05 c7 ff 03 aa fd | fe 00 02 | 06 00 04 01 00 02 | 07 3f 00 02 00 00");
    const CodecResult<UserNavigationTable> result = UserNavigationCodec::decode(blob);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(UserNavigationCodec::encode(result.value), blob);
}

TEST(UserNavigationTable, ListsAProfileRowThenItsFunctionRows)
{
    SqlTestConnection db(false);
    const QueryResult result = db.query(
        QStringLiteral("select profileIndex, functionIndex, profileId, functionId, flags, input, purpose, prefix "
                       "from user_navigation(?)"),
        {hexBytes(kOneProfile)});
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    const QVariant null;
    const std::vector<std::vector<QVariant>> expected = {
        {0ll, null, 1ll, null, 1ll, null, null, null},
        {0ll, 0ll, 1ll, 1ll, 2ll, 0ll, 0ll, 1ll},
    };
    EXPECT_EQ(result.rows, expected);
}

TEST(UserNavigationTable, PurposeIsTheUnsignedByte)
{
    SqlTestConnection db(false);
    const QByteArray blob = hexBytes("01 | 01 00 01 | 09 00 ff 04 00 00");
    EXPECT_EQ(db.query(QStringLiteral("select purpose from user_navigation(?) where functionId is not null"), {blob})
                  .value(),
              QVariant(255ll));
    // Enums::Purpose_Unknown (-1) bound as its low 8 bits matches it.
    EXPECT_EQ(db.query(QStringLiteral("select distinct prefix, functionId from user_navigation(?) where purpose = ?"),
                       {blob, 255})
                  .rows,
              (std::vector<std::vector<QVariant>>{{4ll, 9ll}}));
}

TEST(UserNavigationTable, ProfileRowsListTheProfiles)
{
    SqlTestConnection db(false);
    const QByteArray blob = hexBytes("02 | 03 00 01 | 01 00 00 01 00 02 | 05 00 00");
    const QueryResult result =
        db.query(QStringLiteral("select distinct profileId from user_navigation(?) where functionId is null"), {blob});
    EXPECT_EQ(result.rows, (std::vector<std::vector<QVariant>>{{3ll}, {5ll}}));
}

TEST(UserNavigationTable, MalformedBlobFailsWith267AndNoRows)
{
    SqlTestConnection db(false);
    for (const char* hex : {"", "00 00", "02 | 01 01 01 | 01 00 00 01 00 02"}) {
        SCOPED_TRACE(hex);
        const QueryResult result = db.query(QStringLiteral("select * from user_navigation(?)"), {hexBytes(hex)});
        EXPECT_EQ(result.code, 267);
        EXPECT_TRUE(result.rows.empty());
    }
    EXPECT_EQ(db.query(QStringLiteral("select count(*) from user_navigation(x'00')")).value(), QVariant(0ll));
}
