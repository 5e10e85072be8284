#include "SqlTestConnection.h"

#include "sqlext/KivoSqlExtension.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Each function and table of the extension, called once.
const char* const kEveryEntry[] = {
    "select paramKey(1, 2)",
    "select isLink(1)",
    "select rulesDropUnreferenced(NULL)",
    "select rulesAddPattern(NULL, 'simple', 1, 2)",
    "select rulesDropPattern(NULL, 'simple', 1, 2)",
    "select rulesDropInput(NULL, 1)",
    "select rulesDropOutput(NULL, 1)",
    "select rulesDuplicateWithSub(NULL, 1, 2)",
    "select rulesNotToBufferWithSub(NULL, 1, 2)",
    "select rulesSubInput(NULL, 1, 2)",
    "select store_size(1, x'00')",
    "select * from napi_versions(x'0100')",
    "select * from user_navigation(x'00')",
    "select * from rules_metadata(x'000000')",
    "select * from read_response(x'')",
    "select * from rules(NULL)",
    "select * from rules_pattern(NULL)",
};

void expectEveryEntry(sqlite3* db)
{
    for (const char* sql : kEveryEntry) {
        SCOPED_TRACE(sql);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        int code = SQLITE_ROW;
        while (code == SQLITE_ROW)
            code = sqlite3_step(statement);
        EXPECT_EQ(code, SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    // Present, but they need their tables.
    for (const char* name : {"tr", "eventFormatData"}) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QByteArray("select ") + name + "(1, 2, 3, 4, 5)";
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        sqlite3_finalize(statement);
        EXPECT_FALSE(QString::fromUtf8(sqlite3_errmsg(db)).contains(QStringLiteral("no such function"))) << name;
    }
}

} // namespace

TEST(KivoSqlExtension, EveryNewConnectionHasEveryFunctionAndTable)
{
    ASSERT_EQ(registerKivoSqlExtension(), SQLITE_OK);
    const QTemporaryDir dir;
    for (const QString& path : {QStringLiteral(":memory:"), dir.filePath(QStringLiteral("file.db"))}) {
        SCOPED_TRACE(path.toStdString());
        const Database db = Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        expectEveryEntry(db.handle());
    }
}

TEST(KivoSqlExtension, RegisteringTwiceChangesNothing)
{
    ASSERT_EQ(registerKivoSqlExtension(), SQLITE_OK);
    ASSERT_EQ(registerKivoSqlExtension(), SQLITE_OK);
    const Database db = Database::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
    expectEveryEntry(db.handle());
    // Removing the entry once removes it: it was held once.
    ASSERT_EQ(sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(kivoSqlExtensionInit)), 1);
    EXPECT_EQ(sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(kivoSqlExtensionInit)), 0);
    ASSERT_EQ(registerKivoSqlExtension(), SQLITE_OK);
}

TEST(KivoSqlExtension, RegistersOnAConnectionThatIsAlreadyOpen)
{
    // Registering first also initialises SQLite, which cancelling needs.
    ASSERT_EQ(registerKivoSqlExtension(), SQLITE_OK);
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(kivoSqlExtensionInit));
    const Database db = Database::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
    registerKivoSqlExtension();
    sqlite3_stmt* statement = nullptr;
    EXPECT_NE(sqlite3_prepare_v2(db.handle(), "select isLink(1)", -1, &statement, nullptr), SQLITE_OK);
    sqlite3_finalize(statement);
    ASSERT_EQ(kivoSqlExtensionRegisterOn(db.handle()), SQLITE_OK);
    expectEveryEntry(db.handle());
}
