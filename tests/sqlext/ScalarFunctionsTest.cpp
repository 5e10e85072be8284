/*
 * Checks the scalar SQL functions tr, paramKey and isLink one value at a time, mostly through
 * query().value(). tr depends on the translatable_text table and the preferred language of the
 * connection, while the other two work on a bare connection. NULL arguments give NULL, whereas bad
 * ids and absent tables fail the statement.
 */
#include "SqlTestConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(TrFunction, PrefersTheUserLanguageThenTheFallbackThenTheKey)
{
    SqlTestConnection db;
    db.execute(QStringLiteral("insert into translatable_text values "
                              "('both', 'de', 'Beide'), ('both', 'en', 'Both'),"
                              "('english', 'en', 'English only'),"
                              "('french', 'fr', 'Seulement'), ('french', 'en', 'French in English');"));
    db.setPreferredLanguage(QStringLiteral("de"));
    struct Case
    {
        const char* sql;
        QVariant expected;
    };
    // With "de" preferred, 'both' has a German row, 'english' falls back to "en" and 'missing'
    // returns its own key. 'french' has no German row, so it gives the English text unless the
    // second argument asks for "fr".
    const Case cases[] = {
        {"select tr('both')", QStringLiteral("Beide")},
        {"select tr('english')", QStringLiteral("English only")},
        {"select tr('missing')", QStringLiteral("missing")},
        {"select tr('french', 'fr')", QStringLiteral("Seulement")},
        {"select tr('french')", QStringLiteral("French in English")},
        {"select tr(NULL)", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db.query(QLatin1String(c.sql)).value(), c.expected);
    }
    // The connection stays open, so this shows that the language is looked up again after a
    // change.
    db.setPreferredLanguage(QStringLiteral("fr"));
    EXPECT_EQ(db.query(QStringLiteral("select tr('french')")).value(), QVariant(QStringLiteral("Seulement")));
}

TEST(TrFunction, WithoutItsTablesFailsTheStatement)
{
    SqlTestConnection bare(false);
    const QueryResult result = bare.query(QStringLiteral("select tr('key')"));
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("tr: "))) << result.message.toStdString();
}

TEST(ParamKeyFunction, ShiftsThePrefixAndMasksTheId)
{
    SqlTestConnection db(false);
    struct Case
    {
        const char* sql;
        QVariant expected;
    };
    // The result is prefix * 2^24 plus the low 24 bits of the id. For prefix 1 that is 16777216 +
    // 8388614 = 25165830. Prefix 255 goes past the signed 32-bit range and must still come out
    // positive.
    const Case cases[] = {
        {"select paramKey(1, 8388614)", 25165830ll},     // 0x800006 at prefix 1
        {"select paramKey(2, 16777507)", 0x02000123ll},   // id 0x1000123 masked
        {"select paramKey(255, 1)", 4278190081ll},
        {"select paramKey(NULL, 1)", QVariant()},
        {"select paramKey(1, NULL)", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db.query(QLatin1String(c.sql)).value(), c.expected);
    }
    // Readers of the low 32 bits see the same full id.
    sqlite3_stmt* statement = nullptr;
    // Uses the SQLite API directly because query() reads integers as 64 bits. sqlite3_column_int
    // keeps the low 32 bits, which is a negative int here, and the cast to uint32_t restores
    // 4278190081.
    sqlite3_prepare_v2(db.handle(), "select paramKey(255, 1)", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(uint32_t(sqlite3_column_int(statement, 0)), 4278190081u);
    sqlite3_finalize(statement);
}

TEST(IsLinkFunction, TellsLinksFromOtherIds)
{
    SqlTestConnection db(false);
    // Links run from 63488 (0xF800) to 64511 (0xFBFF), both included, so the ids just outside each
    // end must give 0.
    const std::pair<qlonglong, qlonglong> cases[] = {{63487, 0}, {63488, 1}, {64511, 1}, {64512, 0}, {65535, 0}, {0, 0}};
    for (const auto& [id, link] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(db.query(QStringLiteral("select islink(?)"), {id}).value(), QVariant(link));
    }
    EXPECT_EQ(db.query(QStringLiteral("select isLink(NULL)")).value(), QVariant());
}

TEST(IsLinkFunction, RefusesIdsOutsideSixteenBits)
{
    SqlTestConnection db(false);
    // Text that is no number is refused too, rather than being read as id 0.
    for (const char* sql : {"select isLink(65536)", "select isLink(-1)", "select isLink('abc')"}) {
        SCOPED_TRACE(sql);
        const QueryResult result = db.query(QLatin1String(sql));
        EXPECT_EQ(result.code, 1);
        EXPECT_TRUE(result.message.contains(QStringLiteral("not a valid virtual id"))) << result.message.toStdString();
    }
}
