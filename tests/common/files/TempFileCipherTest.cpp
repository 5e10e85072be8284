// SQLite's own temporary files (a sort that spills, a temporary table) on a
// connection of the codec layer hold no clear text; through SQLite's plain
// VFS the same work shows the text, so the files are really written.
#include "tests/common/files/CodecTestSupport.h"

#include "KivoCommon/files/PageCodecKeying.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <unistd.h>

using namespace CodecTest;

namespace {

const QByteArray marker("TEMPFILE-MARKER");
const QByteArray key("aes256:0123456789abcdef0123456789abcdef");

// What this process holds open under a folder, unlinked files included:
// SQLite deletes its temporary files right after it opens them.
QList<QByteArray> openFilesUnder(const QString& folder)
{
    QList<QByteArray> contents;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[PATH_MAX] = {};
        const QByteArray link = QFile::encodeName(fds.filePath(fd));
        if (::readlink(link.constData(), target, sizeof target - 1) <= 0)
            continue;
        if (!QFile::decodeName(target).startsWith(folder + QLatin1Char('/')))
            continue;
        QFile file(fds.filePath(fd));
        if (file.open(QIODevice::ReadOnly))
            contents << file.readAll();
    }
    return contents;
}

// Points SQLite's temporary files at a folder of the test while it lives.
class TempDirectory
{
public:
    explicit TempDirectory(const QString& path)
        : m_old(sqlite3_temp_directory)
    {
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(path).constData());
    }
    ~TempDirectory()
    {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = m_old;
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

private:
    char* m_old;
};

struct TempFiles
{
    int count = 0;
    qint64 bytes = 0;
    bool showMarker = false;
};

TempFiles look(const QString& folder)
{
    TempFiles seen;
    for (const QByteArray& content : openFilesUnder(folder)) {
        ++seen.count;
        seen.bytes += content.size();
        seen.showMarker = seen.showMarker || content.contains(marker);
    }
    return seen;
}

} // namespace

TEST(TempFileCipher, SpilledSortsAndTemporaryTablesHoldNoClearText)
{
    ASSERT_EQ(PageCodecKeying::registerPageCodec(), SQLITE_OK);
    struct Case
    {
        const char* name;
        const char* vfs; // null: the default, which is the codec layer
        bool keyed;
        bool clearTextExpected;
    };
    const Case cases[] = {
        {"keyed connection of the codec layer", nullptr, true, false},
        {"unkeyed connection of the codec layer", nullptr, false, false},
        {"SQLite's plain VFS, for comparison", "unix", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir files;
        QTemporaryDir temp;
        const TempDirectory redirect(temp.path());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(files.filePath(QStringLiteral("t.db"))).constData(), &raw,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, c.vfs),
                  SQLITE_OK);
        Connection db(raw);
        if (c.keyed) {
            ASSERT_EQ(sqlite3_key(db.get(), key.constData(), key.size()), SQLITE_OK);
        }
        ASSERT_EQ(exec(db.get(), QStringLiteral("PRAGMA temp_store = FILE; PRAGMA cache_size = 20")), SQLITE_OK);
        // About 1.6 MB of rows: more than a sort keeps in memory.
        fillRows(db.get(), 5000, QString::fromLatin1(marker));
        ASSERT_EQ(exec(db.get(), QStringLiteral("UPDATE t SET data = randomblob(300)")), SQLITE_OK);

        // The sort has spilled once its first row is out; its files are open until it ends.
        sqlite3_stmt* sort = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), "SELECT text FROM t ORDER BY data", -1, &sort, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(sort), SQLITE_ROW);
        const TempFiles sorting = look(temp.path());
        int rows = 1;
        while (sqlite3_step(sort) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(sort);
        EXPECT_EQ(rows, 5000);
        EXPECT_GT(sorting.bytes, 1 << 20);
        EXPECT_EQ(sorting.showMarker, c.clearTextExpected);

        // A temporary table bigger than its cache lives in a file of its own.
        QString copied;
        ASSERT_EQ(exec(db.get(), QStringLiteral("PRAGMA temp.cache_size = 20; "
                                                "CREATE TEMP TABLE copy AS SELECT * FROM t; "
                                                "SELECT count(*) FROM copy WHERE text LIKE 'TEMPFILE-MARKER%'"),
                       &copied),
                  SQLITE_OK);
        EXPECT_EQ(copied, QStringLiteral("5000"));
        const TempFiles table = look(temp.path());
        EXPECT_GT(table.bytes, 1 << 20);
        EXPECT_EQ(table.showMarker, c.clearTextExpected);
    }
}
