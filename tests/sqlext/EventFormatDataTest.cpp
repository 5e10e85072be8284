#include "SqlTestConnection.h"

#include "sqlext/EventFormatData.h"
#include "sqlext/PayloadStatements.h"
#include "tests/support/StatementTrace.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Stores an event whose payload query is the given text (NULL when null).
void addEvent(SqlTestConnection& db, int code, int subcode, const QVariant& query)
{
    ASSERT_TRUE(db.query(QStringLiteral("insert into event (event_code, event_subcode, payload_query) values (?, ?, ?)"),
                         {code, subcode, query})
                    .ok());
}

QueryResult format(SqlTestConnection& db, int code, int subcode, const QByteArray& data = hexBytes("0102"))
{
    return db.query(QStringLiteral("select eventFormatData(?1, ?2, ?3, ?4, ?5) as string;"), {code, subcode, data, 7, 3});
}

// A test connection whose eventFormatData keeps its payload statements
// (declared after the connection, so they go first).
struct KeptConnection
{
    KeptConnection() { EXPECT_EQ(KivoSql::registerEventFormatData(db.handle(), kept), SQLITE_OK); }

    SqlTestConnection db;
    PayloadStatements kept;
};

} // namespace

TEST(EventFormatData, RunsThePayloadQueryOverTheEventData)
{
    SqlTestConnection db;
    addEvent(db, 1, 1, QStringLiteral("select 'data ' || hex(?1)"));
    addEvent(db, 1, 2, QStringLiteral("select 'variant ' || ?2 || ' key ' || ?3 || ' bytes ' || length(?1);"));
    addEvent(db, 1, 3, QStringLiteral("select 'no parameters'"));
    addEvent(db, 1, 4, QStringLiteral("select null"));
    addEvent(db, 1, 5, QStringLiteral("select 1 where 0"));
    addEvent(db, 1, 6, QVariant());
    addEvent(db, 1, 7, QStringLiteral("select 'fine';  -- a trailing comment  "));
    struct Case
    {
        int subcode;
        const char* expected;
    };
    const Case cases[] = {
        {1, "data 0102"}, {2, "variant 7 key 3 bytes 2"}, {3, "no parameters"}, {4, ""}, {5, ""}, {6, ""},
        {7, "fine"},      {99, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subcode);
        EXPECT_EQ(format(db, 1, c.subcode).value(), QVariant(QString::fromLatin1(c.expected)));
    }
}

TEST(EventFormatData, EmptyDataStillRunsTheQuery)
{
    SqlTestConnection db;
    addEvent(db, 2, 1, QStringLiteral("select 'length ' || length(?1)"));
    EXPECT_EQ(format(db, 2, 1, QByteArray("")).value(), QVariant(QStringLiteral("length 0")));
}

TEST(EventFormatData, RefusesPayloadsThatAreNotOneReadOnlySelect)
{
    SqlTestConnection db;
    const QTemporaryDir dir;
    const QString attach = QStringLiteral("attach database '%1' as x").arg(dir.filePath(QStringLiteral("made.db")));
    struct Case
    {
        QString query;
        const char* message;
    };
    const Case cases[] = {
        {attach, "not authorized"},
        {QStringLiteral("select 1; select 2"), "more than one statement"},
        {QStringLiteral("select 1; delete from event"), "more than one statement"},
        {QStringLiteral("insert into event (event_code) values (9)"), "not authorized"},
        {QStringLiteral("pragma writable_schema = 1"), "not authorized"},
        {QStringLiteral("create temp table t (x)"), "not authorized"},
        {QStringLiteral("with x(a) as (select 1) insert into event (event_code) select a from x"), "not authorized"},
    };
    int subcode = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        addEvent(db, 3, ++subcode, c.query);
        const QueryResult result = format(db, 3, subcode);
        EXPECT_EQ(result.code, 1);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("eventFormatData: "))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1String(c.message))) << result.message.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("made.db"))));
    EXPECT_EQ(db.query(QStringLiteral("select count(*) from event where event_code = 9")).value(), QVariant(0ll));
}

TEST(EventFormatData, CannotBeCalledFromAView)
{
    SqlTestConnection db;
    addEvent(db, 4, 1, QStringLiteral("select 'x'"));
    db.execute(QStringLiteral("create view formatted as select eventFormatData(4, 1, x'', 0, 0) as text;"));
    const QueryResult result = db.query(QStringLiteral("select text from formatted"));
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.message.contains(QStringLiteral("unsafe use of eventFormatData"))) << result.message.toStdString();
}

TEST(EventFormatData, NestedPayloadsStopAtTheDepthLimit)
{
    SqlTestConnection db;
    // Each level formats the next one.
    for (int level = 1; level <= 6; ++level)
        addEvent(db, 5, level,
                 QStringLiteral("select '%1>' || eventFormatData(5, %2, ?1, 0, 0)").arg(level).arg(level + 1));
    addEvent(db, 6, 1, QStringLiteral("select 'a>' || eventFormatData(6, 2, ?1, 0, 0)"));
    addEvent(db, 6, 2, QStringLiteral("select 'b'"));
    EXPECT_EQ(format(db, 6, 1).value(), QVariant(QStringLiteral("a>b")));
    const QueryResult deep = format(db, 5, 1);
    EXPECT_EQ(deep.code, 1);
    EXPECT_TRUE(deep.message.contains(QStringLiteral("nest deeper than 4"))) << deep.message.toStdString();
}

TEST(EventFormatData, RunawayQueryEndsWithAnError)
{
    SqlTestConnection db;
    addEvent(db, 7, 1,
             QStringLiteral("with recursive n(x) as (select 1 union all select x + 1 from n) select count(*) from n"));
    const QueryResult result = format(db, 7, 1);
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.message.contains(QStringLiteral("budget"))) << result.message.toStdString();
    // The connection is usable afterwards, without a leftover progress handler.
    addEvent(db, 7, 2, QStringLiteral("select 'after'"));
    EXPECT_EQ(format(db, 7, 2).value(), QVariant(QStringLiteral("after")));
}

TEST(EventFormatData, WithoutAnEventTableFailsTheStatement)
{
    SqlTestConnection bare(false);
    EXPECT_EQ(bare.query(QStringLiteral("select eventFormatData(1, 1, x'', 0, 0)")).code, 1);
}

TEST(EventFormatData, KeptStatementsAnswerAsTheUncachedFunction)
{
    SqlTestConnection uncached;
    KeptConnection kept;
    const QVariant queries[] = {
        QStringLiteral("select 'data ' || hex(?1)"),
        QStringLiteral("select 'variant ' || ?2 || ' key ' || ?3 || ' bytes ' || length(?1);"),
        QStringLiteral("select null"),
        QStringLiteral("select 1 where 0"),
        QVariant(),
        QStringLiteral("-- nothing but a comment"),
        QStringLiteral("select 1; select 2"),
        QStringLiteral("insert into event (event_code) values (9)"),
        QStringLiteral("select 'a>' || eventFormatData(8, 2, ?1, 0, 0)"),     // a kept statement formats another
        QStringLiteral("select 'self>' || eventFormatData(8, 10, ?1, 0, 0)"), // nests until the depth limit
    };
    int subcode = 0;
    for (const QVariant& query : queries) {
        ++subcode;
        addEvent(uncached, 8, subcode, query);
        addEvent(kept.db, 8, subcode, query);
    }
    for (int round = 0; round < 3; ++round) {
        for (int event = 1; event <= subcode + 1; ++event) {
            for (const QByteArray& data : {hexBytes("0102"), QByteArray(""), hexBytes("ff")}) {
                SCOPED_TRACE(testing::Message() << "round " << round << " event 8." << event);
                const QueryResult expected = format(uncached, 8, event, data);
                const QueryResult answer = format(kept.db, 8, event, data);
                EXPECT_EQ(answer.code, expected.code);
                EXPECT_EQ(answer.message, expected.message);
                EXPECT_EQ(answer.rows, expected.rows);
            }
        }
    }
}

TEST(EventFormatData, ARepeatedEventIsNeitherLookedUpNorPreparedAgain)
{
    KeptConnection kept;
    addEvent(kept.db, 8, 1, QStringLiteral("select 'first ' || hex(?1)"));
    addEvent(kept.db, 8, 2, QStringLiteral("select 'second ' || hex(?1)"));
    sqlite3* db = kept.db.handle();
    Statement outer(db, QByteArrayLiteral("select eventFormatData(?1, ?2, ?3, 0, 0)"));
    const auto run = [&outer](int subcode, const QByteArray& data) {
        outer.bindInt64(1, 8);
        outer.bindInt64(2, subcode);
        outer.bindBlob(3, data);
        const QString text = outer.step() ? outer.columnText(0) : QString();
        outer.reset();
        return text;
    };
    EXPECT_EQ(run(1, hexBytes("01")), QStringLiteral("first 01"));
    EXPECT_EQ(run(2, hexBytes("02")), QStringLiteral("second 02"));

    const StatementTrace started(db);
    const int reprepared = sqlite3_stmt_status(outer.handle(), SQLITE_STMTSTATUS_REPREPARE, 0);
    EXPECT_EQ(run(1, hexBytes("0a")), QStringLiteral("first 0A"));
    EXPECT_EQ(run(2, hexBytes("0b")), QStringLiteral("second 0B"));
    EXPECT_EQ(run(1, QByteArray("")), QStringLiteral("first "));
    // Only the calling statement starts: no lookup, and the kept payload
    // statements are not SQLite's to prepare again.
    // Only the caller and the kept payloads start: no lookup, no prepare.
    const QString caller = QString::fromUtf8(sqlite3_sql(outer.handle()));
    const QString first = QStringLiteral("-- select 'first ' || hex(?1)");
    const QString second = QStringLiteral("-- select 'second ' || hex(?1)");
    EXPECT_EQ(started.texts(), (QStringList{caller, first, caller, second, caller, first}));
    EXPECT_EQ(started.statements().at(1), started.statements().at(5));
    // The first calls' authorizer expired the caller, prepared again once; nothing since.
    EXPECT_EQ(sqlite3_stmt_status(outer.handle(), SQLITE_STMTSTATUS_REPREPARE, 0), reprepared + 1);
    EXPECT_EQ(run(2, hexBytes("0c")), QStringLiteral("second 0C"));
    EXPECT_EQ(sqlite3_stmt_status(outer.handle(), SQLITE_STMTSTATUS_REPREPARE, 0), reprepared + 1);
}

TEST(EventFormatData, KeptStatementsFollowTheDataAndTheSchema)
{
    KeptConnection kept;
    kept.db.execute(QStringLiteral("create table counted (x)"));
    kept.db.execute(QStringLiteral("insert into counted values (1)"));
    addEvent(kept.db, 8, 1, QStringLiteral("select 'old'"));
    addEvent(kept.db, 8, 2, QStringLiteral("select 'rows ' || count(*) from counted"));
    addEvent(kept.db, 8, 3, QStringLiteral("select 1; select 2")); // refused: its authorizer expires the others
    const auto expect = [&kept](int subcode, const char* text) {
        EXPECT_EQ(format(kept.db, 8, subcode).value(), QVariant(QString::fromLatin1(text)));
    };
    expect(1, "old");
    expect(2, "rows 1");

    const std::pair<QString, std::vector<std::pair<int, const char*>>> steps[] = {
        {QStringLiteral("update event set payload_query = 'select ''new''' where event_subcode = 1"), {{1, "new"}}},
        {QStringLiteral("begin"), {}},
        {QStringLiteral("update event set payload_query = 'select ''inside''' where event_subcode = 1"),
         {{1, "inside"}}},
        {QStringLiteral("rollback"), {{1, "new"}}},
        {QStringLiteral("begin"), {}},
        {QStringLiteral("alter table event rename to old_event"), {}},
        {QStringLiteral("create table event as select * from old_event where event_subcode = 3"), {{1, ""}}},
        {QStringLiteral("rollback"), {{1, "new"}}},
        {QStringLiteral("insert into counted values (2)"), {{2, "rows 2"}}},
        {QStringLiteral("drop table counted"), {}},
        {QStringLiteral("create view counted as select 1 union select 2 union select 3"), {{2, "rows 3"}}},
        {QStringLiteral("create temp table expiring (x)"), {{2, "rows 3"}, {1, "new"}}},
    };
    const StatementTrace started(kept.db.handle());
    for (const auto& [sql, answers] : steps) {
        SCOPED_TRACE(sql.toStdString());
        kept.db.execute(sql);
        for (const auto& [subcode, text] : answers)
            expect(subcode, text);
        EXPECT_EQ(format(kept.db, 8, 3).code, 1);
    }
    // Another authorizer expires every statement as well, without a change.
    sqlite3_set_authorizer(
        kept.db.handle(), [](void*, int, const char*, const char*, const char*, const char*) { return SQLITE_OK; },
        nullptr);
    sqlite3_set_authorizer(kept.db.handle(), nullptr, nullptr);
    expect(2, "rows 3");
    expect(1, "new");
    // A payload is checked when it is prepared: SQLite never compiles one anew.
    for (int i = 0; i < started.texts().size(); ++i) {
        if (started.texts().at(i).startsWith(QLatin1String("-- "))) {
            EXPECT_EQ(started.reprepares().at(size_t(i)), 0) << started.texts().at(i).toStdString();
        }
    }
}

TEST(EventFormatData, EveryRunOfAKeptStatementHasTheWholeStepBudget)
{
    KeptConnection kept;
    // About two thirds of the budget.
    addEvent(kept.db, 8, 1,
             QStringLiteral("with recursive n(x) as (select 1 union all select x + 1 from n where x < 400000) "
                            "select count(*) from n"));
    addEvent(kept.db, 8, 2,
             QStringLiteral("with recursive n(x) as (select 1 union all select x + 1 from n) select count(*) from n"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(format(kept.db, 8, 1).value(), QVariant(400000ll));
        const QueryResult runaway = format(kept.db, 8, 2);
        EXPECT_EQ(runaway.code, 1);
        EXPECT_TRUE(runaway.message.contains(QStringLiteral("budget"))) << runaway.message.toStdString();
    }
}
