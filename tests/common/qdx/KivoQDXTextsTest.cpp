/*
 * Checks the texts a KivoQDX reader gives from the sample database: event descriptions, event data
 * formatted by the SQL stored with the event, and variant and application names. The QdxTexts
 * tests share one open reader and the process-wide default QLocale, so a test that switches to
 * German relies on the fixture to switch back. Tests that close a reader, register another
 * function on its connection or trace its statements open their own, which keeps the shared one
 * unchanged. Two plain tests at the end check lookup functions that take a number and need no
 * reader.
 */
#include "KivoCommon/qdx/FirmwareSlotCount.h"
#include "KivoCommon/qdx/FunctionKeyTexts.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "sqlext/EventFormatData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"
#include "tests/support/StatementTrace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Opening the sample is done once for the suite, so statements and anything else the reader keeps
// carry over from one test to the next. A test must therefore leave the connection usable and must
// not close it.
class QdxTexts : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qdx = std::make_unique<KivoQDX>(KivoTest::sampleQdxPath()); }
    static void TearDownTestSuite() { qdx.reset(); }
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body, so the tests can use the reader
        // without checking it again.
        ASSERT_TRUE(qdx->isOpen());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The default locale belongs to the process. Resetting it here as well keeps a German test
    // from changing the language of tests outside this fixture, even when an ASSERT ended it
    // early.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Fixes the last two arguments at 109 and 2, which is where the "109.2" and "variant 109" in
    // the expected texts come from.
    static QString format(int32_t code, int32_t subcode, const QByteArray& data = QByteArray())
    {
        return qdx->eventFormatData(code, subcode, data, 109, 2);
    }

    // Static because the suite hooks run without a test object. TearDownTestSuite resets it, so
    // the connection closes before the program's static objects are destroyed.
    static std::unique_ptr<KivoQDX> qdx;
};

std::unique_ptr<KivoQDX> QdxTexts::qdx;

// The current directory is a fresh folder while the scope lives.
class CurrentFolder
{
public:
    CurrentFolder()
        : m_previous(QDir::currentPath())
    {
        // The working directory is process-wide: a relative file name in any SQL run during this
        // scope, on whichever connection, resolves to the temporary folder.
        QDir::setCurrent(m_folder.path());
    }
    // The destructor body runs before the members are destroyed, so the process has left the
    // folder by the time m_folder removes it. Some platforms refuse to delete the current
    // directory.
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

} // namespace

TEST_F(QdxTexts, EventDescriptionGivesTheFirstRowTranslated)
{
    QVariantHash description;
    // Event 1.0 has two rows, with ids 100 and 101. The id check below proves which one answers.
    ASSERT_TRUE(qdx->eventDescription(1, 0, description));
    EXPECT_EQ(description.value(QStringLiteral("name")).toString(), QStringLiteral("Power on"));
    EXPECT_EQ(description.value(QStringLiteral("msg")).toString(), QStringLiteral("The chair was switched on."));
    EXPECT_EQ(description.value(QStringLiteral("id")).toInt(), 100); // not the duplicate's 101
    EXPECT_EQ(description.value(QStringLiteral("type")).toInt(), 1);
    EXPECT_EQ(description.size(), 4);

    // The locale is switched on the open reader and the same hash is passed again: the language
    // must be chosen at the time of the call, and the English values must be overwritten.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(qdx->eventDescription(1, 0, description));
    EXPECT_EQ(description.value(QStringLiteral("name")).toString(), QStringLiteral("Eingeschaltet"));
    EXPECT_EQ(description.value(QStringLiteral("msg")).toString(), QStringLiteral("Der Stuhl wurde eingeschaltet."));
}

TEST_F(QdxTexts, MissingEventReturnsFalseAndLeavesTheHashUntouched)
{
    QVariantHash description{{QStringLiteral("kept"), 7}};
    EXPECT_FALSE(qdx->eventDescription(77, 7, description));
    // Code 1 exists with subcode 0, so this miss shows that both numbers have to match.
    EXPECT_FALSE(qdx->eventDescription(1, 1, description));
    EXPECT_EQ(description, (QVariantHash{{QStringLiteral("kept"), 7}}));
    // The statement is reset after a miss: the next lookup works.
    EXPECT_TRUE(qdx->eventDescription(2, 43, description));
    EXPECT_EQ(description.value(QStringLiteral("id")).toInt(), 243);
}

TEST_F(QdxTexts, EventFormatDataRunsTheEventsPayloadQuery)
{
    struct Case
    {
        int32_t code;
        int32_t subcode;
        QByteArray data;
        QString expected;
    };
    // The byte arrays carry an explicit length, so a zero byte would not cut the data short. The
    // expected texts show what a payload can use: the record's bytes and the two numbers from
    // format().
    const Case cases[] = {
        {3, 1, QByteArray("\xAB\x01", 2), QStringLiteral("AB01 · 109.2")},
        {3, 1, QByteArray(), QString()},
        {3, 2, QByteArray("\x01\x02\x03", 3), QStringLiteral("3 bytes")},
        {3, 2, QByteArray(), QStringLiteral("no data")}, // an empty record still runs the query
        {4, 1, QByteArray("\x05", 1), QStringLiteral("variant 109")}, // uses ?2 only
        {4, 2, QByteArray(), QString()},                              // NULL
        {1, 0, QByteArray("\x05", 1), QString()},                     // no payload query
        {77, 7, QByteArray(), QString()},                             // no such event
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "." + std::to_string(c.subcode));
        EXPECT_EQ(format(c.code, c.subcode, c.data), c.expected);
    }
}

TEST_F(QdxTexts, RefusedPayloadsGiveTheEmptyTextAndChangeNothing)
{
    // Must come before any ATTACH runs. The payload's file name is resolved against the current
    // directory, so a file that does get made lands here, where the exists() checks look for it.
    const CurrentFolder folder;
    const QString attached = QDir(folder.path()).filePath(QStringLiteral("kivo-payload-attached.db"));

    // The fixture's ATTACH is real: run unrestricted, it makes the file.
    KivoQDX::Rows rows;
    // The column payload_query is read back below under the key payloadQuery: sqlQuery turns
    // snake_case column names into camelCase keys.
    ASSERT_EQ(qdx->sqlQuery(QStringLiteral("SELECT payload_query FROM event WHERE event_code = 90 AND "
                                           "event_subcode = 2"),
                            rows),
              KivoQDX::OK);
    ASSERT_EQ(rows.size(), 1);
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &plain), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plain, rows.first().value(QStringLiteral("payloadQuery")).toString().toUtf8().constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the file is removed, since a database that is still attached keeps its file
    // open, and Windows will not delete an open file.
    sqlite3_close(plain);
    ASSERT_TRUE(QFile::exists(attached));
    // With the control's file gone, a file found after the loop can only come from the reader
    // having run the ATTACH.
    ASSERT_TRUE(QFile::remove(attached));

    QElapsedTimer timer;
    timer.start();
    for (int subcode : {1, 2, 3, 4, 5}) { // DELETE, ATTACH, two statements, endless, PRAGMA
        SCOPED_TRACE(subcode);
        EXPECT_EQ(format(90, subcode, QByteArray("\x01", 1)), QString());
    }
    // The bound is deliberately wide: it separates a stopped query from an endless one and does
    // not measure speed.
    EXPECT_LT(timer.elapsed(), 20000); // the endless query is stopped by its step budget
    EXPECT_FALSE(QFile::exists(attached));

    rows.clear();
    ASSERT_EQ(qdx->sqlQuery(QStringLiteral("SELECT count(*) AS n FROM meta"), rows), KivoQDX::OK);
    EXPECT_GT(rows.value(0).value(QStringLiteral("n")).toInt(), 0);
    rows.clear();
    // A database attached by a payload would show up as a third row.
    ASSERT_EQ(qdx->sqlQuery(QStringLiteral("PRAGMA database_list"), rows), KivoQDX::OK);
    EXPECT_EQ(rows.size(), 2); // main and temp only

    // Nothing of the restriction stays on the connection.
    EXPECT_EQ(format(3, 2, QByteArray("\x01", 1)), QStringLiteral("1 bytes"));
    rows.clear();
    EXPECT_EQ(qdx->sqlQuery(QStringLiteral("PRAGMA schema_version"), rows), KivoQDX::OK);
}

TEST_F(QdxTexts, TheConnectionDistrustsTheFilesSchema)
{
    int defensive = -1;
    int trustedSchema = -1;
    // The value -1 makes sqlite3_db_config report the setting without changing it. Both variables
    // start at -1, so a call that fails to write its result also fails the checks below.
    sqlite3_db_config(qdx->connection(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    sqlite3_db_config(qdx->connection(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trustedSchema);
    EXPECT_EQ(defensive, 1);
    EXPECT_EQ(trustedSchema, 0);
}

TEST_F(QdxTexts, VariantNamesComeUntranslatedFromTheVariantTable)
{
    EXPECT_EQ(qdx->variantName(63), QStringLiteral("Power module A"));
    EXPECT_EQ(qdx->variantShortName(63), QStringLiteral("PwrA"));
    EXPECT_EQ(qdx->variantName(109), QStringLiteral("Remote A")); // the first of two rows
    // Index 110 has no row although its neighbour 109 does; a missing index gives an empty text,
    // and so does a negative one.
    EXPECT_EQ(qdx->variantName(110), QString());
    EXPECT_EQ(qdx->variantShortName(-1), QString());

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(qdx->variantName(63), QStringLiteral("Power module A"));
}

TEST_F(QdxTexts, AllVariantNamesKeepTheLaterRowOfAnIndex)
{
    // Where an index has two rows, this map and variantName() differ: for 109 the map holds
    // "Remote A (rev B)", while the single lookup gives "Remote A".
    const QHash<int32_t, QString> names = qdx->allVariantNames();
    EXPECT_EQ(names.value(109), QStringLiteral("Remote A (rev B)"));
    EXPECT_EQ(names.value(68), QStringLiteral("Seating module A (key 0)"));
    KivoQDX::Rows rows;
    // Counting distinct indexes gives the expected size from the data itself: rows sharing an
    // index collapse into one entry, and no index may be missing.
    ASSERT_EQ(qdx->sqlQuery(QStringLiteral("SELECT count(DISTINCT variant_index) AS n FROM variant"), rows),
              KivoQDX::OK);
    EXPECT_EQ(names.size(), rows.value(0).value(QStringLiteral("n")).toInt());
}

TEST_F(QdxTexts, ApplicationDisplayNameIsTranslated)
{
    EXPECT_EQ(qdx->applicationDisplayName(7), QStringLiteral("Remote application"));
    EXPECT_EQ(qdx->applicationDisplayName(22), QStringLiteral("Remote application (new)"));
    EXPECT_EQ(qdx->applicationDisplayName(2), QStringLiteral("Controller application"));
    EXPECT_EQ(qdx->applicationDisplayName(99), QString());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(qdx->applicationDisplayName(7), QStringLiteral("Bediengeraet-Anwendung"));
    // The umlaut here checks that non-ASCII text survives the way from the database to QString.
    EXPECT_EQ(qdx->applicationDisplayName(22), QStringLiteral("Bediengerät-Anwendung (neu)"));
}

TEST_F(QdxTexts, LookupsAndFormattingRunSideBySideOnTheSharedConnection)
{
    // Each comparison adds 0 or 1, so the threads share one atomic counter and the verdict is
    // given once, after both have ended.
    std::atomic<int> wrong{0};
    std::thread formatter([&wrong] {
        for (int i = 0; i < 150; ++i) {
            // The length runs through 0 to 4: i = 7 gives two bytes and "2 bytes", i = 5 gives an
            // empty record and "no data".
            wrong += format(3, 2, QByteArray(i % 5, 'x')) != (i % 5 ? QString::number(i % 5) + QStringLiteral(" bytes")
                                                                    : QStringLiteral("no data"));
            // Alternates the refused payloads 90.2 and 90.3. While they are being refused, the
            // other thread's ordinary lookups on the same connection must still succeed.
            wrong += !format(90, 2 + i % 2).isEmpty();
        }
    });
    std::thread viewer([&wrong] {
        for (int i = 0; i < 150; ++i) {
            QVariantHash description;
            wrong += !qdx->eventDescription(2, 43, description) || description.value(QStringLiteral("id")) != 243;
            wrong += qdx->variantShortName(64) != QLatin1String("GyroA");
            wrong += qdx->applicationDisplayName(7) != QLatin1String("Remote application");
        }
    });
    // Both joins must come before the counter is read, and before it goes out of scope, because
    // the threads hold a reference to it.
    formatter.join();
    viewer.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(QdxTexts, ClosedReaderGivesEmptyAnswers)
{
    KivoQDX closed(KivoTest::sampleQdxPath());
    // Closes a reader of its own; closing the shared one would break the tests that follow.
    ASSERT_TRUE(closed.close());
    QVariantHash description{{QStringLiteral("kept"), 1}};
    EXPECT_FALSE(closed.eventDescription(1, 0, description));
    EXPECT_EQ(description.size(), 1);
    EXPECT_EQ(closed.eventFormatData(3, 1, QByteArray("\x01", 1), 1, 1), QString());
    EXPECT_EQ(closed.variantName(63), QString());
    EXPECT_EQ(closed.variantShortName(63), QString());
    EXPECT_TRUE(closed.allVariantNames().isEmpty());
    EXPECT_EQ(closed.applicationDisplayName(7), QString());
}

TEST(QdxEventFormatting, KeptPayloadsAnswerAsTheUncachedFunctionOverTheSampleEvents)
{
    KivoQDX kept(KivoTest::sampleQdxPath());
    KivoQDX uncached(KivoTest::sampleQdxPath());
    ASSERT_TRUE(kept.isOpen());
    ASSERT_TRUE(uncached.isOpen());
    // The extension's own registration, which keeps nothing: every call looks up and prepares.
    ASSERT_EQ(KivoSql::registerEventFormatData(uncached.connection()), SQLITE_OK);
    KivoQDX::Rows events;
    // The UNION adds 77.7, which has no row, so the answer for an unknown event is compared too.
    ASSERT_EQ(kept.sqlQuery(QStringLiteral("SELECT DISTINCT event_code AS code, event_subcode AS subcode FROM event "
                                           "UNION SELECT 77, 7"),
                            events),
              KivoQDX::OK);
    ASSERT_GT(events.size(), 10);
    // The second round asks for events the first has already answered, so it compares what was
    // kept, refusals included.
    for (int round = 0; round < 2; ++round) {
        for (const QVariantHash& event : events) {
            const int32_t code = event.value(QStringLiteral("code")).toInt();
            const int32_t subcode = event.value(QStringLiteral("subcode")).toInt();
            for (const QByteArray& data : {QByteArray(), QByteArray("\xAB\x01\x5A", 3)}) {
                SCOPED_TRACE(testing::Message() << "round " << round << " event " << code << "." << subcode);
                QString expected;
                QString answer;
                int expectedWarnings = 0;
                {
                    // The inner block ends this capture before the next one starts, so the two
                    // warning counts stay separate.
                    const LogCapture log;
                    expected = uncached.eventFormatData(code, subcode, data, 109, 2);
                    expectedWarnings = log.messages(QtWarningMsg).size();
                }
                const LogCapture log;
                answer = kept.eventFormatData(code, subcode, data, 109, 2);
                EXPECT_EQ(answer, expected);
                EXPECT_EQ(log.messages(QtWarningMsg).size(), expectedWarnings); // one for a refused payload
            }
        }
    }
}

TEST(QdxEventFormatting, ASecondCallForAnEventPreparesNothing)
{
    KivoQDX qdx(KivoTest::sampleQdxPath());
    ASSERT_TRUE(qdx.isOpen());
    const std::pair<int32_t, int32_t> events[] = {{3, 1}, {3, 2}, {4, 1}, {4, 2}, {6, 2}};
    const QString caller = QStringLiteral("select eventFormatData(?1, ?2, ?3, ?4, ?5) as string;");
    std::vector<QString> payloads; // as the trace shows a statement run inside the function
    for (const auto& [code, subcode] : events) {
        KivoQDX::Rows rows;
        ASSERT_EQ(qdx.sqlQuery(QStringLiteral("SELECT payload_query AS q FROM event WHERE event_code = %1 AND "
                                              "event_subcode = %2")
                                   .arg(code)
                                   .arg(subcode),
                               rows),
                  KivoQDX::OK);
        ASSERT_EQ(rows.size(), 1);
        payloads.push_back(QStringLiteral("-- ") + rows.first().value(QStringLiteral("q")).toString());
        // This is the first call for the event. It happens before the trace is attached, so any
        // lookup and preparing it needs stays out of the recorded statements.
        qdx.eventFormatData(code, subcode, QByteArray("\x01", 1), 109, 2);
    }

    StatementTrace trace(qdx.connection());
    std::vector<sqlite3_stmt*> kept;
    sqlite3_stmt* callerStatement = nullptr;
    int reprepared = 0;
    // Rounds are numbered by call: the first call was made above, so these are the second and
    // third.
    for (int round = 2; round <= 3; ++round) {
        for (size_t i = 0; i < std::size(events); ++i) {
            SCOPED_TRACE(testing::Message() << "call " << round << " of " << payloads[i].toStdString());
            // Cleared before the call so that the exact list compared below belongs to this call
            // alone.
            trace.clear();
            qdx.eventFormatData(events[i].first, events[i].second, QByteArray("\x02\x03", 2), 109, 2);
            // The reader's statement and the event's payload run; nothing is looked up or prepared.
            ASSERT_EQ(trace.texts(), (QStringList{caller, payloads[i]}));
            if (round == 2) {
                kept.push_back(trace.statements().at(1));
                callerStatement = trace.statements().at(0);
            }
            // Round 2 stores the statement handle and round 3 compares against it: the same
            // pointer means that the same prepared statement ran again.
            EXPECT_EQ(trace.statements().at(1), kept.at(i));
        }
        // The first calls' authorizer made SQLite prepare the reader's own
        // statement again once, on its next run; nothing since.
        const int count = sqlite3_stmt_status(callerStatement, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (round == 3) {
            EXPECT_EQ(count, reprepared);
        }
        reprepared = count;
    }
}

TEST(FirmwareSlotCount, FourSlotsOnlyForTheThreeNewVariants)
{
    // 110 lies between 109 and 113 but has three slots, so the rule is a set of variants and not a
    // range. 0 and 65535 are the ends of uint16_t.
    const std::pair<uint16_t, int> cases[] = {{108, 4}, {109, 4}, {113, 4}, {110, 3}, {107, 3},
                                              {0, 3},   {60, 3},  {65535, 3}};
    for (const auto& [variant, slotCount] : cases) {
        SCOPED_TRACE(variant);
        EXPECT_EQ(expectedFirmwareSlotCount(variant), slotCount);
    }
}

TEST(FunctionKeyTexts, TypesAndStatesHaveTheirTranslationIds)
{
    // Without a translation the Qt translator gives the id itself.
    const QString mas = QStringLiteral("qdx.functionKey.details.mas");
    const QString sas = QStringLiteral("qdx.functionKey.details.sas");
    const QString joystick = QStringLiteral("qdx.functionKey.details.joystick_as");
    const QString direct = QStringLiteral("qdx.functionKey.details.direct_as");
    // The four types combine two choices: 1 and 2 give mas, 3 and 4 give sas, while odd numbers
    // add joystick and even ones direct. The order in the list counts, as QStringList compares
    // element by element.
    EXPECT_EQ(functionKeyDetailTexts(1), (QStringList{mas, joystick}));
    EXPECT_EQ(functionKeyDetailTexts(2), (QStringList{mas, direct}));
    EXPECT_EQ(functionKeyDetailTexts(3), (QStringList{sas, joystick}));
    EXPECT_EQ(functionKeyDetailTexts(4), (QStringList{sas, direct}));
    for (int other : {0, 5, -1, 65536})
        EXPECT_TRUE(functionKeyDetailTexts(other).isEmpty()) << other;

    // Besides the types 1 to 4, labels exist for the states 65536 to 65539, for which the detail
    // list is empty, as checked above for 65536. 65535 and 65540 are the neighbours just outside
    // that range and give no label.
    const std::pair<int, const char*> labels[] = {
        {1, "qdx.functionKey.label.joystick_mas"},
        {2, "qdx.functionKey.label.direct_mas"},
        {3, "qdx.functionKey.label.joystick_sas"},
        {4, "qdx.functionKey.label.direct_sas"},
        {65536, "qdx.functionKey.label.function_key_missing"},
        {65537, "qdx.functionKey.label.function_key_invalid"},
        {65538, "qdx.functionKey.label.multiple_function_keys"},
        {65539, "qdx.functionKey.label.parameter_not_received"},
        {0, ""},
        {5, ""},
        {65540, ""},
        {65535, ""},
    };
    for (const auto& [code, id] : labels) {
        SCOPED_TRACE(code);
        EXPECT_EQ(functionKeyLabelText(code), QLatin1String(id));
    }
}
