#include "KivoCommon/qdx/FirmwareAppAlias.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QdxQuery : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qdx = std::make_unique<KivoQDX>(KivoTest::sampleQdxPath()); }
    static void TearDownTestSuite() { qdx.reset(); }
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    static KivoQDX::Rows query(const QString& sql, int* result = nullptr,
                               KivoQDX::StepErrors stepErrors = KivoQDX::StepErrors::KeepRows)
    {
        KivoQDX::Rows rows;
        const int code = qdx->sqlQuery(sql, rows, stepErrors);
        if (result)
            *result = code;
        return rows;
    }

    static std::unique_ptr<KivoQDX> qdx;
};

std::unique_ptr<KivoQDX> QdxQuery::qdx;

} // namespace

TEST_F(QdxQuery, SampleDatabaseOpensWithItsVersion)
{
    ASSERT_TRUE(qdx->isOpen());
    EXPECT_EQ(qdx->versionText(), QStringLiteral("7.3.1"));
    EXPECT_EQ(qdx->databasePath(), KivoTest::sampleQdxPath());
}

TEST_F(QdxQuery, ColumnNamesArriveInCamelCase)
{
    int result = -1;
    const KivoQDX::Rows rows = query(QStringLiteral("SELECT 1 AS napi_type_id, 2 AS a_b_c, 3 AS _x, "
                                                    "4 AS should_display_module_key, 5 AS plain, 6 AS trailing_"),
                                     &result);
    EXPECT_EQ(result, KivoQDX::OK);
    ASSERT_EQ(rows.size(), 1);
    const QStringList expected = {QStringLiteral("napiTypeId"), QStringLiteral("aBC"), QStringLiteral("_x"),
                                  QStringLiteral("shouldDisplayModuleKey"), QStringLiteral("plain"),
                                  QStringLiteral("trailing")};
    QStringList keys = rows.first().keys();
    keys.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(keys, sortedExpected);
    EXPECT_EQ(rows.first().value(QStringLiteral("shouldDisplayModuleKey")).toInt(), 4);
}

TEST_F(QdxQuery, ValuesArriveByStorageClassWithIntegersCutTo32Bits)
{
    const KivoQDX::Rows rows = query(QStringLiteral("SELECT 4294967297 AS big, -1 AS negative, 2.5 AS real, "
                                                    "'Grüße' AS text, x'00ff' AS bytes, x'' AS empty, NULL AS none"));
    ASSERT_EQ(rows.size(), 1);
    const QVariantHash& row = rows.first();
    EXPECT_EQ(row.value(QStringLiteral("big")).type(), QVariant::Int);
    EXPECT_EQ(row.value(QStringLiteral("big")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("negative")).toInt(), -1);
    EXPECT_EQ(row.value(QStringLiteral("real")).type(), QVariant::Double);
    EXPECT_EQ(row.value(QStringLiteral("real")).toDouble(), 2.5);
    EXPECT_EQ(row.value(QStringLiteral("text")).toString(), QStringLiteral("Grüße"));
    EXPECT_EQ(row.value(QStringLiteral("bytes")).toByteArray(), QByteArray::fromHex("00ff"));
    EXPECT_EQ(row.value(QStringLiteral("empty")).type(), QVariant::ByteArray);
    EXPECT_FALSE(row.value(QStringLiteral("empty")).toByteArray().isNull());
    EXPECT_TRUE(row.contains(QStringLiteral("none")));
    EXPECT_FALSE(row.value(QStringLiteral("none")).isValid());
}

TEST_F(QdxQuery, MalformedBlobKeepsTheEarlierRows)
{
    int result = -1;
    // The third row hands napi_versions a one-byte table.
    const KivoQDX::Rows rows = query(
        QStringLiteral("SELECT n, (SELECT count(*) FROM napi_versions(CASE WHEN n < 3 THEN x'0100' ELSE x'01' END)) "
                       "AS c FROM (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3)"),
        &result);
    EXPECT_EQ(result, KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
    EXPECT_EQ(rows.size(), 2);
}

TEST_F(QdxQuery, StepErrorKeepsRowsAndIsLoggedOrFailsWhenAsked)
{
    const QString sql = QStringLiteral("SELECT isLink(n) AS link FROM (SELECT 1 AS n UNION ALL SELECT 63488 "
                                       "UNION ALL SELECT 70000)");
    {
        LogCapture log;
        int result = -1;
        const KivoQDX::Rows rows = query(sql, &result);
        EXPECT_EQ(result, KivoQDX::OK);
        EXPECT_EQ(rows.size(), 2);
        ASSERT_EQ(log.messages(QtWarningMsg).size(), 1);
        EXPECT_TRUE(log.messages(QtWarningMsg).first().contains(QStringLiteral("not a valid virtual id")));
    }
    int result = -1;
    const KivoQDX::Rows rows = query(sql, &result, KivoQDX::StepErrors::Fail);
    EXPECT_EQ(result, KivoQDX::SQL_ERROR);
    EXPECT_EQ(rows.size(), 2);
}

TEST_F(QdxQuery, BadSqlIsOneTaggedWarning)
{
    LogCapture log;
    int result = -1;
    EXPECT_TRUE(query(QStringLiteral("SELECT * FROM no_such_table"), &result).isEmpty());
    EXPECT_EQ(result, KivoQDX::SQL_ERROR);
    ASSERT_EQ(log.messages(QtWarningMsg).size(), 1);
    EXPECT_EQ(log.messages(QtWarningMsg).first(),
              QStringLiteral("KivoQDX::sqlQuery@6269 sqlQuery Error: no such table: no_such_table"));
}

TEST_F(QdxQuery, ConnectionIsReadOnlyAndDistrustsTheFilesSchema)
{
    int result = -1;
    {
        LogCapture log;
        query(QStringLiteral("DELETE FROM meta"), &result, KivoQDX::StepErrors::Fail);
    }
    EXPECT_EQ(result, KivoQDX::SQL_ERROR);
    EXPECT_EQ(query(QStringLiteral("SELECT value FROM meta WHERE key = 'version'")).size(), 1);
    // Views and triggers of a downloaded file may not call the program's functions.
    EXPECT_EQ(query(QStringLiteral("PRAGMA trusted_schema")).value(0).value(QStringLiteral("trustedSchema")).toInt(), 0);
}

TEST_F(QdxQuery, TranslateFollowsTheDefaultLocale)
{
    struct Case
    {
        QLocale locale;
        const char* expected;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Hello"},
        {QLocale(QLocale::German, QLocale::Germany), "Hallo"},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), "你好"},
        {QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), "妳好"},
        {QLocale(QLocale::French, QLocale::France), "Bonjour"},
        {QLocale(QLocale::Italian, QLocale::Italy), "Hello"}, // no Italian text: English
        {QLocale(QLocale::German, QLocale::Germany), "Hallo"}, // back to a language asked before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Asked twice: a kept answer is the one of this language too.
        EXPECT_EQ(qdx->translate(QStringLiteral("qdx.test.greeting")), QString::fromUtf8(c.expected));
        EXPECT_EQ(qdx->translate(QStringLiteral("qdx.test.greeting")), QString::fromUtf8(c.expected));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(qdx->translate(QStringLiteral("qdx.test.greeting")), QStringLiteral("Hello"));
    EXPECT_EQ(qdx->translate(QStringLiteral("it's a 'quoted' key")), QStringLiteral("it's a 'quoted' key"));
    // Names are translated for every entity of a set: a key asked before in
    // the same language is answered without a query.
    KivoTest::StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->translate(QStringLiteral("qdx.test.greeting")), QStringLiteral("Hello"));
    EXPECT_EQ(qdx->translate(QStringLiteral("it's a 'quoted' key")), QStringLiteral("it's a 'quoted' key"));
    EXPECT_EQ(statements.count(), 0);
}

TEST_F(QdxQuery, DumpWritesATableAtDebugLevel)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=true"));
    LogCapture log;
    qdx->dumpQueryResults(query(QStringLiteral("SELECT 'a rather long text' AS description, 7 AS n")));
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=false"));
    const QStringList lines = log.messages(QtDebugMsg);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("KivoQDX::dumpQueryResults@6350 SQL OUTPUT, rows = 1"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("KivoQDX::dumpQueryResults@6359 ")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("descript")));
    EXPECT_FALSE(lines.at(1).contains(QStringLiteral("description")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("a rather")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("7       ")));
}

TEST_F(QdxQuery, CloseFinalizesAndLeavesNoConnection)
{
    KivoQDX own(KivoTest::sampleQdxPath());
    ASSERT_TRUE(own.isOpen());
    EXPECT_TRUE(own.close());
    EXPECT_FALSE(own.isOpen());
    EXPECT_TRUE(own.close());
    KivoQDX::Rows rows;
    LogCapture log;
    EXPECT_EQ(own.sqlQuery(QStringLiteral("SELECT 1"), rows), KivoQDX::SQL_ERROR);
}

TEST(QdxNames, LanguageCodesByLanguageAndScript)
{
    struct Case
    {
        QLocale::Language language;
        QLocale::Script script;
        const char* code;
    };
    const Case cases[] = {
        {QLocale::Chinese, QLocale::TraditionalHanScript, "zh-Hant"},
        {QLocale::Chinese, QLocale::SimplifiedHanScript, "zh-Hans"},
        {QLocale::Chinese, QLocale::AnyScript, "zh-Hans"},
        {QLocale::Dutch, QLocale::AnyScript, "nl"},
        {QLocale::French, QLocale::LatinScript, "fr"},
        {QLocale::German, QLocale::AnyScript, "de"},
        {QLocale::Italian, QLocale::AnyScript, "it"},
        {QLocale::Spanish, QLocale::AnyScript, "es"},
        {QLocale::English, QLocale::AnyScript, "en"},
        {QLocale::Japanese, QLocale::AnyScript, "en"},
        {QLocale::C, QLocale::AnyScript, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KivoQDX::languageCode(c.language, c.script), QLatin1String(c.code)) << c.code;
}

TEST(QdxNames, AccessLevelNamesAreExact)
{
    struct Case
    {
        QString name;
        int level;
    };
    const Case cases[] = {
        {QStringLiteral("HVR Engineering"), 64}, {QStringLiteral("OEM"), 32}, {QStringLiteral("Dealer"), 16},
        {QStringLiteral("Factory"), 8},          {QStringLiteral("dealer"), 0}, {QStringLiteral("any"), 0},
        {QString(), 0},                          {QStringLiteral(""), 0},     {QStringLiteral("Dealer "), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KivoQDX::accessLevelFromName(c.name), c.level) << c.name.toStdString();
}

TEST(QdxNames, FirmwareApplicationAliases)
{
    EXPECT_EQ(mapFirmwareAppId(22), 7u);
    EXPECT_EQ(mapFirmwareAppId(7), 7u);
    EXPECT_EQ(mapFirmwareAppId(23), 23u);
    EXPECT_TRUE(isMappedFirmwareApp(22));
    EXPECT_FALSE(isMappedFirmwareApp(7));
}
