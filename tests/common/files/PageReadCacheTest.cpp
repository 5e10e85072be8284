#include "tests/common/files/CodecTestSupport.h"

#include "KivoCommon/files/PageKeystreamLanes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

using namespace CodecTest;

namespace {

const QByteArray keyA("aes256:0123456789abcdef0123456789abcdef");
const QByteArray keyB("aes256:fedcba9876543210fedcba9876543210");
const QByteArray key128("aes128:0123456789abcdef");

class Fallback
{
public:
    explicit Fallback(bool on) { PageKeystreamLanes::forceFallback(on); }
    ~Fallback() { PageKeystreamLanes::forceFallback(false); }
};

std::string value(sqlite3* db, const QString& sql)
{
    QString result;
    const int rc = exec(db, sql, &result);
    return rc == SQLITE_OK ? result.toStdString() : "error " + std::to_string(rc);
}

// About 200 pages of rows that say which generation wrote them; small page
// caches, so SQLite reads the file again instead of keeping the pages.
void writeGeneration(sqlite3* db, const QString& generation)
{
    // h first: g's root is then not the page right after page 1, so looking
    // a row up reads no run of pages that would refresh the window.
    ASSERT_EQ(exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS h(x);"
                                      "CREATE TABLE IF NOT EXISTS g(id INTEGER PRIMARY KEY, v TEXT);"
                                      "BEGIN; DELETE FROM g;"
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 800)"
                                      " INSERT INTO g SELECT i, '%1-' || i || '-' || hex(zeroblob(480)) FROM n;"
                                      "COMMIT")
                                 .arg(generation)),
              SQLITE_OK);
}

std::string generationOf(sqlite3* db)
{
    return value(db, QStringLiteral("SELECT count(*) || ' ' || min(substr(v, 1, 4)) || ' ' || max(substr(v, 1, 4))"
                                    " FROM g"));
}

std::string lastRow(sqlite3* db)
{
    return value(db, QStringLiteral("SELECT substr(v, 1, 4) FROM g WHERE id = 800"));
}

} // namespace

// The on-disk format does not depend on the path that made it.
TEST(PageReadCache, KeyedFileWrittenWithLanesReadsWithoutAndTheReverse)
{
    struct Case
    {
        const char* name;
        QByteArray key;
        bool writeFallback;
    };
    const Case cases[] = {
        {"AES-256, written with lanes", keyA, false},
        {"AES-256, written without", keyA, true},
        {"AES-128, written with lanes", key128, false},
        {"AES-128, written without", key128, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.db"));
        {
            Fallback writing(c.writeFallback);
            Connection db = open(path, c.key);
            ASSERT_TRUE(db);
            writeGeneration(db.get(), QStringLiteral("gen1"));
        }
        Fallback reading(!c.writeFallback);
        Connection db = open(path, c.key);
        exec(db.get(), QStringLiteral("PRAGMA cache_size = 8"));
        EXPECT_EQ(value(db.get(), QStringLiteral("PRAGMA integrity_check")), "ok");
        EXPECT_EQ(generationOf(db.get()), "800 gen1 gen1");
        EXPECT_FALSE(readFile(path).contains("gen1-"));
    }
}

// Two connections on one file: writes, reads, a rolled-back transaction that
// spilled pages into the file, and a re-key; neither ever sees a page older
// than the file holds.
TEST(PageReadCache, NeverServesAStalePageAcrossWritesRollbackAndRekey)
{
    for (const bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "portable path" : "lanes");
        Fallback path(fallback);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("shared.db"));
        Connection a = open(file, keyA);
        Connection b = open(file, keyA);
        ASSERT_TRUE(a && b);
        sqlite3_busy_timeout(a.get(), 10000);
        sqlite3_busy_timeout(b.get(), 10000);
        for (sqlite3* db : {a.get(), b.get()})
            ASSERT_EQ(exec(db, QStringLiteral("PRAGMA cache_size = 8")), SQLITE_OK);

        // B's last reads leave the end of the file read ahead; A then
        // changes the last row, which lives there.
        writeGeneration(a.get(), QStringLiteral("gen1"));
        EXPECT_EQ(generationOf(b.get()), "800 gen1 gen1");
        ASSERT_EQ(exec(a.get(), QStringLiteral("UPDATE g SET v = 'gen2' || substr(v, 5) WHERE id = 800")), SQLITE_OK);
        EXPECT_EQ(lastRow(b.get()), "gen2");
        EXPECT_EQ(generationOf(b.get()), "800 gen1 gen2");

        // The update outgrows A's cache of 8 pages, so SQLite writes pages
        // into the file before the roll-back plays the journal back.
        ASSERT_EQ(exec(a.get(), QStringLiteral("BEGIN; UPDATE g SET v = 'gen3' || substr(v, 5)")), SQLITE_OK);
        EXPECT_EQ(generationOf(a.get()), "800 gen3 gen3");
        ASSERT_EQ(exec(a.get(), QStringLiteral("ROLLBACK")), SQLITE_OK);
        EXPECT_EQ(lastRow(a.get()), "gen2");
        EXPECT_EQ(generationOf(a.get()), "800 gen1 gen2");
        EXPECT_EQ(lastRow(b.get()), "gen2");
        EXPECT_EQ(value(b.get(), QStringLiteral("PRAGMA integrity_check")), "ok");

        // A re-key from A: A reads on under the new key; B, still on the old
        // key, must fail rather than answer from pages decoded before.
        EXPECT_EQ(generationOf(b.get()), "800 gen1 gen2");
        ASSERT_EQ(exec(a.get(), QStringLiteral("PRAGMA rekey = '%1'").arg(QString::fromLatin1(keyB))), SQLITE_OK);
        EXPECT_EQ(generationOf(a.get()), "800 gen1 gen2");
        EXPECT_NE(lastRow(b.get()), "gen2");
        ASSERT_EQ(exec(b.get(), QStringLiteral("PRAGMA key = '%1'").arg(QString::fromLatin1(keyB))), SQLITE_OK);
        EXPECT_EQ(generationOf(b.get()), "800 gen1 gen2");
        writeGeneration(b.get(), QStringLiteral("gen4"));
        EXPECT_EQ(generationOf(a.get()), "800 gen4 gen4");

        a.reset();
        b.reset();
        Connection reopened = open(file, keyB);
        EXPECT_EQ(generationOf(reopened.get()), "800 gen4 gen4");
        EXPECT_EQ(value(reopened.get(), QStringLiteral("PRAGMA integrity_check")), "ok");
    }
}

// Straight at the file layer, where SQLite's own cache cannot hide a stale
// window: a page written or cut off after it was read ahead reads as the
// file now has it.
TEST(PageReadCache, WriteAndTruncateDropWhatWasReadAhead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("direct.db"));
    Connection db = open(path, keyA);
    ASSERT_TRUE(db);
    writeGeneration(db.get(), QStringLiteral("gen1"));
    sqlite3_file* file = nullptr;
    ASSERT_EQ(sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file), SQLITE_OK);
    const int pageSize = 4096;
    auto offset = [&](int page) { return sqlite3_int64(page - 1) * pageSize; };
    QByteArray page(pageSize, '\0');
    auto readPage = [&](int number) { return file->pMethods->xRead(file, page.data(), pageSize, offset(number)); };

    // Pages 5 and 6 in sequence: 6 on are read ahead.
    ASSERT_EQ(readPage(5), SQLITE_OK);
    ASSERT_EQ(readPage(6), SQLITE_OK);
    ASSERT_EQ(readPage(8), SQLITE_OK);
    const QByteArray before = page;
    QByteArray written(pageSize, 'w');
    written.replace(pageSize - 12, 12, QByteArray(12, '\0')); // the nonce goes there
    ASSERT_EQ(file->pMethods->xWrite(file, written.constData(), pageSize, offset(8)), SQLITE_OK);
    ASSERT_EQ(readPage(8), SQLITE_OK);
    EXPECT_EQ(page.left(pageSize - 12), written.left(pageSize - 12));
    EXPECT_NE(page, before);

    ASSERT_EQ(readPage(9), SQLITE_OK);
    ASSERT_EQ(readPage(10), SQLITE_OK);
    ASSERT_EQ(file->pMethods->xTruncate(file, offset(11)), SQLITE_OK);
    EXPECT_EQ(readPage(12), SQLITE_IOERR_SHORT_READ);
    EXPECT_EQ(page, QByteArray(pageSize, '\0'));
}
