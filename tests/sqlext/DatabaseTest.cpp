#include "SqlTestConnection.h"

#include "sqlext/Statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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
