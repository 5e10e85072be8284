/*
 * Opens connections that may be keyed, runs SQL through them and writes raw files for the codec
 * tests. open registers the page codec before it opens anything and hands the connection over
 * already keyed; exec and fillRows then work on that handle, and Closer closes it when the
 * Connection goes.
 */
#include "tests/common/files/CodecTestSupport.h"

#include "KivoCommon/files/PageCodecKeying.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace CodecTest {

void Closer::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

Connection open(const QString& path, const QByteArray& key, int flags)
{
    EXPECT_EQ(PageCodecKeying::registerPageCodec(), SQLITE_OK);
    if (flags == 0)
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_URI, nullptr);
    // Takes ownership before the result is checked, because sqlite3_open_v2 can return a handle
    // together with an error, and that must be closed too.
    Connection connection(db);
    if (rc != SQLITE_OK)
        return Connection();
    sqlite3_extended_result_codes(db, 1);
    // Null and empty differ: a null key makes no sqlite3_key call, an empty one does.
    if (!key.isNull()) {
        EXPECT_EQ(sqlite3_key(db, key.constData(), key.size()), SQLITE_OK);
    }
    return connection;
}

int exec(sqlite3* db, const QString& sql, QString* firstValue)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* end = text.constData() + text.size();
    bool haveValue = false;
    while (tail < end) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &statement, &tail);
        if (rc != SQLITE_OK)
            return rc;
        // Blank text or a comment yields no statement; prepare has already moved tail past it.
        if (!statement)
            continue;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (firstValue && !haveValue) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                *firstValue = QString::fromUtf8(value ? value : "");
                haveValue = true;
            }
        }
        // Finalized before the result is looked at, so a failed step leaks no statement.
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            return rc;
    }
    return SQLITE_OK;
}

void fillRows(sqlite3* db, int rows, const QString& marker)
{
    ASSERT_EQ(exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, text TEXT, data BLOB)")),
              SQLITE_OK);
    // One transaction for the rows; otherwise each insert would be committed separately.
    ASSERT_EQ(exec(db, QStringLiteral("BEGIN")), SQLITE_OK);
    for (int i = 0; i < rows; ++i) {
        ASSERT_EQ(exec(db, QStringLiteral("INSERT INTO t(text, data) VALUES('%1 row %2', randomblob(100))")
                               .arg(marker)
                               .arg(i)),
                  SQLITE_OK);
    }
    ASSERT_EQ(exec(db, QStringLiteral("COMMIT")), SQLITE_OK);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace CodecTest
