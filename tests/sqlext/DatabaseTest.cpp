#include "SqlTestConnection.h"

#include "sqlext/Statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

TEST(Database, FailuresCarryTheSqliteCode)
{
    SqlTestConnection db(false);
    try {
        Statement statement(db.database(), QStringLiteral("select * from napi_versions(x'01')"));
        statement.step();
        FAIL() << "no exception";
    } catch (const Database::Exception& e) {
        EXPECT_EQ(e.code(), 267);
        EXPECT_STREQ(e.what(), "napi_versions: NAPI table needs at least 2 bytes, 1 present");
    }
    try {
        Database::open(QStringLiteral("/nonexistent/dir/x.db"), SQLITE_OPEN_READONLY);
        FAIL() << "no exception";
    } catch (const Database::Exception& e) {
        EXPECT_EQ(e.code() & 0xFF, SQLITE_CANTOPEN);
    }
    EXPECT_THROW(Statement(db.database(), QStringLiteral("selec 1")), Database::Exception);
}

TEST(Database, OnlyAStatementThatMayBeRepreparedSurvivesAnExpiry)
{
    // Installing an authorizer and creating a TEMP object both expire every
    // statement of the connection.
    const std::function<void(sqlite3*)> expiries[] = {
        [](sqlite3* db) {
            sqlite3_set_authorizer(db, [](void*, int, const char*, const char*, const char*,
                                          const char*) { return SQLITE_OK; },
                                   nullptr);
            sqlite3_set_authorizer(db, nullptr, nullptr);
        },
        [](sqlite3* db) { sqlite3_exec(db, "create temp table expiring (x)", nullptr, nullptr, nullptr); },
    };
    for (const auto& expire : expiries) {
        SqlTestConnection db;
        Statement automatic(db.handle(), QByteArrayLiteral("select count(*) from event"));
        Statement never(db.handle(), QByteArrayLiteral("select count(*) from event"), Statement::Reprepare::Never);
        expire(db.handle());
        EXPECT_TRUE(automatic.step());
        try {
            never.step();
            ADD_FAILURE() << "the expired statement ran";
        } catch (const Database::Exception& e) {
            EXPECT_EQ(e.code() & 0xFF, SQLITE_SCHEMA);
        }
    }
}

TEST(Database, AStatementNeverRepreparedReportsTheErrorOfItsStep)
{
    SqlTestConnection db(false);
    Statement never(db.handle(), QByteArrayLiteral("select abs(-9223372036854775807 - 1)"), Statement::Reprepare::Never);
    try {
        never.step();
        FAIL() << "no exception";
    } catch (const Database::Exception& e) {
        EXPECT_EQ(e.code(), SQLITE_ERROR);
        EXPECT_STREQ(e.what(), "integer overflow");
    }
}
