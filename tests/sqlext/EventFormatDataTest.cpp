#include "SqlTestConnection.h"

#include "sqlext/EventFormatData.h"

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
