/*
 * Runs documents through creation, writing, reading, saving and reopening, and checks after a
 * failure that the caller's rows, the tables and the target file are as they were. Tests that need
 * a table start from the Document helper, which creates it over the raw connection, and fill it
 * through insertRows or writeTables, as only reading statements pass through selectRows. Rows
 * travel as hashes from column name to value: row() builds them for writing, select() fetches them
 * back. Tests of stored files close the writing object first where the file must stand on its own,
 * then open it by path.
 */
#include "tests/common/files/CodecTestSupport.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/support/LogCapture.h"

#include "KivoCommon/files/KivoSQL.h"
#include "KivoCommon/files/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace {

// A writable document with one table of every kind of column.
class Document : public KivoSQL
{
public:
    // The base class is built without a path, which gives a new document. The column names are
    // chosen for the tests: hw_version_min is renamed when read, _x_y is not, and the doubled
    // quote in SQL stands for one quote, so the last column is called odd"name.
    Document()
    {
        EXPECT_TRUE(isValid());
        EXPECT_TRUE(exec("CREATE TABLE item (id INTEGER PRIMARY KEY, hw_version_min INTEGER, _x_y TEXT, "
                         "label TEXT NOT NULL DEFAULT '', data BLOB, ratio REAL, \"odd\"\"name\" INTEGER)"));
    }
    // Goes straight to the connection, so it can change the schema, which selectRows refuses. The
    // text may hold several statements separated by semicolons; the first one that fails ends the
    // run and gives false.
    bool exec(const char* sql) { return sqlite3_exec(connection(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Statements of the connection that have begun and not been reset: each holds a read open.
    int busyStatements() const
    {
        // Passing nullptr starts at the connection's first prepared statement. Statements kept for
        // reuse are in this list too, but add nothing once they are reset.
        int busy = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(connection(), nullptr); s; s = sqlite3_next_stmt(connection(), s))
            busy += sqlite3_stmt_busy(s) ? 1 : 0;
        return busy;
    }
};

// A name given twice keeps its last value. Columns not named are absent from the hash, which is
// different from a column given as QVariant(), an explicit NULL.
QVariantHash row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantHash hash;
    for (const auto& value : values)
        hash.insert(QString::fromLatin1(value.first), value.second);
    return hash;
}

// Writes past the given size fail (EFBIG instead of the signal) while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The signal is ignored before the limit is lowered, because its default action ends the
        // process. Both settings apply to the whole process, so the object should live just around
        // the write under test.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Starting from the old values keeps the hard limit. Lowering that as well would stop an
        // unprivileged process from raising the soft limit again in the destructor.
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // Undone in reverse: the limit goes back while the signal is still ignored, so no write in
    // between can end the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the saved limit and handler a second time, possibly while the other
    // object still counts on its own.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_old = {};
    void (*m_signal)(int) = nullptr;
};

// A failed read is recorded without stopping the test, and the list comes back empty. Callers
// therefore take rows with value(i).toHash(), which gives an empty hash for a missing row where
// at(i) would be out of range.
QVariantList select(KivoSQL& document, const QString& sql)
{
    QVariantList rows;
    EXPECT_TRUE(document.selectRows(sql, rows)) << sql.toStdString();
    return rows;
}

} // namespace

using KivoSQLTest = DocumentTest;

TEST_F(KivoSQLTest, FilesThatAreNoDocumentsOfThisKeyGiveAnInvalidObject)
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath(QStringLiteral("foreign.kcb"));
    {
        // The inner block ends the connection's lifetime before the same file is opened as a
        // document below.
        CodecTest::Connection db = CodecTest::open(foreign, QByteArrayLiteral("aes256:some other installation's key"));
        CodecTest::fillRows(db.get(), 3);
    }
    const QString plain = dir.filePath(QStringLiteral("plain.kcb"));
    {
        CodecTest::Connection db = CodecTest::open(plain);
        CodecTest::fillRows(db.get(), 3);
    }
    const QString text = dir.filePath(QStringLiteral("text.kcb"));
    // 24 bytes repeated 200 times make 4800, so the file is longer than one page of 4096 bytes.
    CodecTest::writeFile(text, QByteArray("plain text, no database\n").repeated(200));
    const int before = privateFileCount();
    // The five paths are a folder, a missing file, a database under another key, an unencrypted
    // database and a text file.
    for (const QString& path : {dir.path(), dir.filePath(QStringLiteral("missing.kcb")), foreign, plain, text}) {
        SCOPED_TRACE(path.toStdString());
        KivoSQL document(path);
        EXPECT_FALSE(document.isValid());
        QVariantList rows;
        // An object that failed to open still has to answer calls: reads and saves return false,
        // and the list stays empty.
        EXPECT_FALSE(document.selectRows(QStringLiteral("SELECT 1"), rows));
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_FALSE(document.saveAs(dir.filePath(QStringLiteral("out.kcb"))));
    }
    // Each object is gone by now, so an equal count means that no failed open left a private file
    // behind.
    EXPECT_EQ(privateFileCount(), before);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.kcb"))));
}

TEST_F(KivoSQLTest, PrivateCopyIsOwnerOnlyAndGoesWithTheObject)
{
    const int before = privateFileCount();
    {
        Document document;
        // A live document accounts for exactly one private file, counted against the number before
        // it was made.
        EXPECT_EQ(privateFileCount(), before + 1);
        const QFileInfo folder(PrivateTempFolder::instance().path());
        // Every permission bit of group and others; masking with it must leave nothing.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        EXPECT_EQ(folder.permissions() & others, QFile::Permissions());
        // Without the execute bit on the folder its owner could not reach the files in it. The
        // files themselves must not have that bit.
        EXPECT_TRUE(folder.permissions() & QFile::ExeOwner);
        const QStringList files = QDir(folder.filePath()).entryList({QStringLiteral("{*}")}, QDir::Files);
        // Must stop the test here, because first() may not be called on an empty list.
        ASSERT_FALSE(files.isEmpty());
        const QFileInfo file(QDir(folder.filePath()).filePath(files.first()));
        EXPECT_EQ(file.permissions() & others, QFile::Permissions());
        EXPECT_FALSE(file.permissions() & QFile::ExeOwner);
    }
    EXPECT_EQ(privateFileCount(), before);
}

TEST_F(KivoSQLTest, WritesAreAllOrNothing)
{
    Document document;
    // No tables at all is refused, while a known table with an empty list of rows succeeds and
    // writes nothing.
    EXPECT_FALSE(document.writeTables(QVariantHash()));
    EXPECT_TRUE(document.writeTables({{QStringLiteral("item"), QVariantList()}}));

    struct Case
    {
        const char* name;
        QVariantHash tables;
    };
    // In the first two cases a good row comes before the bad one, so a write that merely stopped
    // at the error would leave one row behind. With the missing table the order of the hash is not
    // fixed: the row for item may be tried before or after the failure, and the count must be 0
    // either way.
    const Case cases[] = {
        {"a duplicate primary key", {{"item", QVariantList{row({{"id", 1}}), row({{"id", 1}})}}}},
        {"a NOT NULL column set to NULL",
         {{"item", QVariantList{row({{"id", 2}}), row({{"id", 3}, {"label", QVariant()}})}}}},
        {"a table that does not exist", {{"item", QVariantList{row({{"id", 4}})}}, {"missing", QVariantList{row({{"a", 1}})}}}},
        {"a column that does not exist", {{"item", QVariantList{row({{"id", 5}, {"nope", 1}})}}}},
        {"a table name made of SQL", {{"item; DROP TABLE item", QVariantList{row({{"id", 6}})}}}},
    };
    // The cases share one document, so a row left by one of them would also show in the counts of
    // those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(document.writeTables(c.tables));
        EXPECT_EQ(select(document, QStringLiteral("SELECT count(*) AS n FROM item")).value(0).toHash().value("n"), 0);
        EXPECT_TRUE(document.insertRows(QStringLiteral("item"), QVariantList())); // no transaction left open
    }
    // insertRows on its own rolls back its rows too.
    EXPECT_FALSE(document.insertRows(QStringLiteral("item"), {row({{"id", 7}}), row({{"id", 7}})}));
    EXPECT_EQ(select(document, QStringLiteral("SELECT count(*) AS n FROM item")).value(0).toHash().value("n"), 0);
}

TEST_F(KivoSQLTest, ValuesAndNamesTravelAsTheTablesSay)
{
    Document document;
    // 2^53 + 1 = 9007199254740993 is the first whole number a double cannot hold; it would turn
    // into 9007199254740992.
    const qint64 big = (qint64(1) << 53) + 1;
    // The three rows name different columns on purpose. A column that one row lacks but another
    // has must end up NULL for the first, not shift the other values.
    ASSERT_TRUE(document.writeTables(
        {{QStringLiteral("item"),
          QVariantList{row({{"id", 1}, {"hw_version_min", QVariant(uint(4294967295u))}, {"_x_y", "ü €"}}),
                       row({{"id", 2}, {"hw_version_min", QVariant(big)}, {"data", QByteArray("\0\1", 2)}}),
                       row({{"id", 3}, {"hw_version_min", QVariant(qint64(4294967296))}, {"ratio", 0.5},
                            {"data", QByteArray()}, {"odd\"name", true}})}}}));

    // typeof() is asked inside SQL because it tells an empty blob from NULL, which both look like
    // an empty QByteArray once read.
    const QVariantList raw = select(document, QStringLiteral("SELECT id, hw_version_min AS v, typeof(hw_version_min) "
                                                             "AS t, typeof(data) AS d, \"odd\"\"name\" AS o FROM item"));
    ASSERT_EQ(raw.size(), 3);
    EXPECT_EQ(raw.at(0).toHash().value("v").toUInt(), 4294967295u); // stored unsigned, read as its low 32 bits
    EXPECT_EQ(raw.at(1).toHash().value("t").toString(), QStringLiteral("integer"));
    EXPECT_EQ(raw.at(2).toHash().value("v").toInt(), 0); // 2^32 keeps its low 32 bits
    // A default QByteArray was written here, and it is stored as a blob of length zero, not as
    // NULL.
    EXPECT_EQ(raw.at(2).toHash().value("d").toString(), QStringLiteral("blob"));
    EXPECT_EQ(raw.at(0).toHash().value("d").toString(), QStringLiteral("null")); // absent from the row
    EXPECT_EQ(raw.at(2).toHash().value("o").toInt(), 1);

    // The comparison runs inside SQLite, so nothing on the way out can change the number. The type
    // check above could not reveal rounding, since an INTEGER column turns a whole double back
    // into an integer.
    QVariantList exact;
    ASSERT_TRUE(document.selectRows(QStringLiteral("SELECT hw_version_min = %1 AS same FROM item WHERE id = 2").arg(big),
                                    exact));
    EXPECT_EQ(exact.value(0).toHash().value("same").toInt(), 1); // no rounding through a double

    const QVariantHash first = select(document, QStringLiteral("SELECT * FROM item WHERE id = 1")).value(0).toHash();
    EXPECT_TRUE(first.contains(QStringLiteral("hwVersionMin")));
    EXPECT_TRUE(first.contains(QStringLiteral("_x_y")));
    EXPECT_EQ(first.value(QStringLiteral("_x_y")).toString(), QStringLiteral("ü €"));
    // NULL reads as an invalid QVariant. value() gives the same for a name that is not in the
    // hash.
    EXPECT_FALSE(first.value(QStringLiteral("data")).isValid());
    // The order is spelled out because value(1) has to be the row with id 3.
    const QVariantHash second = select(document, QStringLiteral("SELECT data, ratio FROM item WHERE id IN (2, 3) "
                                                                "ORDER BY id")).value(1).toHash();
    EXPECT_EQ(second.value(QStringLiteral("ratio")).toDouble(), 0.5);
    EXPECT_EQ(second.value(QStringLiteral("data")).toByteArray(), QByteArray());
    // A key only a later row has is written too.
    EXPECT_EQ(select(document, QStringLiteral("SELECT ratio FROM item WHERE id = 3")).value(0).toHash().value("ratio"),
              0.5);
}

TEST_F(KivoSQLTest, CamelCaseNames)
{
    Document document;
    // An underscore inside a name goes and the next letter becomes a capital; two in a row act as
    // one, so a__b gives aB. A name that starts with an underscore stays whole, including its
    // later ones, and one at the end is kept.
    const QVariantHash names = select(document, QStringLiteral("SELECT 1 AS config_id, 2 AS hw_version_min, 3 AS "
                                                               "firmware_module_id, 4 AS _x_y, 5 AS a__b, 6 AS tail_"))
                                   .value(0)
                                   .toHash();
    for (const char* name : {"configId", "hwVersionMin", "firmwareModuleId", "_x_y", "aB", "tail_"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST_F(KivoSQLTest, ReadsFailWholeAndOnlyReadingStatementsRun)
{
    Document document;
    ASSERT_TRUE(document.insertRows(QStringLiteral("item"), {row({{"id", 1}}), row({{"id", 2}}), row({{"id", 3}})}));
    // The list starts with an entry so that a failed read which cleared or extended it would show.
    // In the query below, -9223372036854775807 - 1 is the smallest 64-bit integer; its absolute
    // value does not fit, so abs() raises an error, but not before the third row.
    QVariantList rows{QStringLiteral("kept")};
    // The third row overflows: nothing of the result is handed out.
    EXPECT_FALSE(document.selectRows(
        QStringLiteral("SELECT CASE WHEN id = 3 THEN abs(-9223372036854775807 - 1) ELSE id END AS v FROM item"), rows));
    EXPECT_EQ(rows, QVariantList{QStringLiteral("kept")});
    for (const QString& sql : {QStringLiteral("DELETE FROM item"), QStringLiteral("PRAGMA rekey = 'aes256:x'"),
                               QStringLiteral("PRAGMA key = 'aes256:x'"), QStringLiteral("SELECT * FROM nothing")})
        EXPECT_FALSE(document.selectRows(sql, rows)) << sql.toStdString();
    EXPECT_EQ(select(document, QStringLiteral("SELECT count(*) AS n FROM item")).value(0).toHash().value("n"), 3);
    // The type comes back as written in CREATE TABLE; an unknown column or table gives an empty
    // string.
    EXPECT_EQ(document.columnDeclaredType(QStringLiteral("item"), QStringLiteral("ratio")), QStringLiteral("REAL"));
    EXPECT_TRUE(document.columnDeclaredType(QStringLiteral("item"), QStringLiteral("nope")).isEmpty());
    EXPECT_TRUE(document.columnDeclaredType(QStringLiteral("nope"), QStringLiteral("id")).isEmpty());
}

TEST_F(KivoSQLTest, ARepeatedReadFollowsTheSchemaAsItIsNowAndLeavesNothingOpen)
{
    Document document;
    ASSERT_TRUE(document.insertRows(QStringLiteral("item"),
                                    {row({{"id", 1}, {"label", "a"}}), row({{"id", 2}, {"label", "b"}})}));
    // The identical text is used before and after the schema changes, so a statement kept from the
    // first read must not bring its old column names along.
    const QString all = QStringLiteral("SELECT * FROM item ORDER BY id");
    EXPECT_EQ(select(document, all).value(1).toHash().value("label").toString(), QStringLiteral("b"));
    // The same text after the columns changed under it.
    ASSERT_TRUE(document.exec("ALTER TABLE item RENAME COLUMN label TO short_name;"
                              "ALTER TABLE item ADD COLUMN extra_value INTEGER DEFAULT 7;"));
    const QVariantHash second = select(document, all).value(1).toHash();
    EXPECT_FALSE(second.contains(QStringLiteral("label")));
    EXPECT_EQ(second.value(QStringLiteral("shortName")).toString(), QStringLiteral("b"));
    EXPECT_EQ(second.value(QStringLiteral("extraValue")).toInt(), 7);
    // The seven original columns plus extra_value. Columns that are NULL in this row count too, as
    // they have an entry in the hash.
    EXPECT_EQ(second.size(), 8);
    // A later column of the same name wins, as when each value was put in by name.
    EXPECT_EQ(select(document, QStringLiteral("SELECT id, short_name AS id FROM item WHERE id = 1")).value(0).toHash(),
              row({{"id", "a"}}));

    // A read that failed half-way and a run of more texts than are kept.
    QVariantList rows;
    EXPECT_FALSE(document.selectRows(
        QStringLiteral("SELECT CASE WHEN id = 2 THEN abs(-9223372036854775807 - 1) ELSE id END AS v FROM item"), rows));
    // Each number makes a new query text, and twice maxKept of them forces earlier statements out.
    // The whole hash is compared, so a result with names from another statement would fail.
    for (int n = 0; n < 2 * KeptQueries::maxKept; ++n)
        EXPECT_EQ(select(document, QStringLiteral("SELECT %1 AS n, id FROM item").arg(n)).value(1).toHash(),
                  row({{"n", n}, {"id", 2}}));
    EXPECT_EQ(document.busyStatements(), 0);
    EXPECT_TRUE(document.exec("DROP TABLE item;")); // refused while a read of it is open
    EXPECT_FALSE(document.selectRows(all, rows));
    // The list was never filled: both failed reads that were given it left it empty.
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(KivoSQLTest, SaveAsReplacesTheTargetOrLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("saved.kcb"));
    // The target already exists, so saving has to replace it, not just create it.
    CodecTest::writeFile(target, QByteArray("previous file"));
    {
        Document document;
        ASSERT_TRUE(document.insertRows(QStringLiteral("item"), {row({{"id", 42}})}));
        EXPECT_TRUE(document.saveAs(target));
        // A target that cannot be replaced: a folder with a file in it.
        const QString folder = dir.filePath(QStringLiteral("folder.kcb"));
        QDir().mkpath(folder);
        CodecTest::writeFile(folder + QStringLiteral("/inside"), QByteArray("x"));
        EXPECT_FALSE(document.saveAs(folder));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/inside")));
        // Missing parent folders are not created; the save fails.
        EXPECT_FALSE(document.saveAs(dir.filePath(QStringLiteral("no/such/folder/x.kcb"))));
    }
    // An unencrypted SQLite file begins with this text, so its absence shows that the saved file
    // is not a plain database.
    EXPECT_FALSE(CodecTest::readFile(target).startsWith("SQLite format 3"));
    // The document that wrote the file is gone, so the row can only come from the file.
    KivoSQL reopened(target);
    ASSERT_TRUE(reopened.isValid());
    EXPECT_EQ(select(reopened, QStringLiteral("SELECT id FROM item")).value(0).toHash().value("id"), 42);
    // Nothing but the saved file was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// Failures that no permission bits cause, so they hold for root too.
TEST_F(KivoSQLTest, SaveAsThatCannotWriteFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    Document document;
    QVariantList rows;
    // 100 labels of 60 characters are 6000 bytes of text alone, more than the 4096 bytes allowed
    // later, so that save cannot finish.
    for (int i = 0; i < 100; ++i)
        rows << row({{"id", i}, {"label", QString(60, QLatin1Char('x'))}});
    ASSERT_TRUE(document.insertRows(QStringLiteral("item"), rows));

    // A regular file stands where the target's folder should be.
    const QString blocker = dir.filePath(QStringLiteral("folder"));
    CodecTest::writeFile(blocker, QByteArray("previous file"));
    EXPECT_FALSE(document.saveAs(blocker + QStringLiteral("/kept.kcb")));
    EXPECT_EQ(CodecTest::readFile(blocker), QByteArray("previous file"));

    // The copy breaks off part-way (the file size limit stops it after 4 KiB).
    const QString target = dir.filePath(QStringLiteral("kept.kcb"));
    CodecTest::writeFile(target, QByteArray("previous file"));
    {
        // The block lifts the limit again before the files are checked and the save is repeated.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(document.saveAs(target));
    }
    EXPECT_EQ(CodecTest::readFile(target), QByteArray("previous file"));
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("folder"), QStringLiteral("kept.kcb")}));
    EXPECT_TRUE(document.saveAs(target)); // and without the limit it goes through
}

TEST_F(KivoSQLTest, DamagedPageMarksTheDocumentDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.kcb"));
    {
        Document document;
        QVariantList rows;
        // 400 labels of 40 characters come to 16000 bytes before any overhead, enough to spread
        // the table over several pages. The size check below makes sure that page 4 is there.
        for (int i = 0; i < 400; ++i)
            rows << row({{"id", i}, {"label", QString(40, QLatin1Char('x'))}});
        ASSERT_TRUE(document.insertRows(QStringLiteral("item"), rows));
        ASSERT_TRUE(document.saveAs(path));
    }
    QByteArray bytes = CodecTest::readFile(path);
    ASSERT_GT(bytes.size(), 4 * 4096);
    // Page 4 covers offsets 12288 to 16383, and this is 16381. XOR with a nonzero value changes
    // the byte whatever it was.
    bytes[4 * 4096 - 3] = char(bytes[4 * 4096 - 3] ^ 0x55); // a nonce byte of page 4
    CodecTest::writeFile(path, bytes);
    KivoSQL damaged(path);
    ASSERT_TRUE(damaged.isValid()); // page 1 is whole
    QVariantList rows;
    // Reading every row is what reaches the changed page; opening the file did not.
    EXPECT_FALSE(damaged.selectRows(QStringLiteral("SELECT * FROM item"), rows));
    EXPECT_TRUE(damaged.isDamaged());
}

TEST_F(KivoSQLTest, NewDocumentsNeedAnAes256Key)
{
    QSettings().setValue(QStringLiteral("Security/DocumentKey"), QStringLiteral("rc4:an old key"));
    // Must exist before the document is made, since the message is logged during construction.
    LogCapture log;
    KivoSQL document;
    EXPECT_FALSE(document.isValid());
    EXPECT_EQ(log.count(QStringLiteral("Security/DocumentKey")), 1);
}

TEST_F(KivoSQLTest, AColumnReadGivesEachValueByIndexUnderTheNamesTheStatementHasNow)
{
    Document document;
    ASSERT_TRUE(document.insertRows(QStringLiteral("item"),
                                    {row({{"id", 1}, {"label", "a"}, {"data", QByteArray("\x01", 1)}}),
                                     row({{"id", 2}, {"label", "b"}, {"ratio", 0.25}}), row({{"id", 3}, {"label", "c"}})}));
    const QByteArray sql("SELECT id, label AS short_name, data, ratio FROM item ORDER BY id");
    QueryRows rows;
    ASSERT_TRUE(document.selectColumns(sql, rows));
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.columnCount(), 4);
    // Columns are looked up by the converted name; the name as written in SQL is unknown and gives
    // -1.
    EXPECT_EQ(rows.column(QStringLiteral("shortName")), 1);
    EXPECT_EQ(rows.column(QStringLiteral("short_name")), -1);
    EXPECT_EQ(rows.value(1, rows.column(QStringLiteral("shortName"))).toString(), QStringLiteral("b"));
    EXPECT_EQ(rows.value(0, 2).toByteArray(), QByteArray("\x01", 1));
    EXPECT_EQ(rows.value(1, 3).toDouble(), 0.25);
    EXPECT_FALSE(rows.value(2, 3).isValid()); // NULL
    // Indexes just outside the 3 rows and 4 columns, on both sides. Since column() answers -1 for
    // an unknown name, its result can go straight into value().
    for (const auto& [row, column] : {std::pair{0, -1}, {0, 4}, {3, 0}, {-1, 0}})
        EXPECT_FALSE(rows.value(row, column).isValid()) << row << "," << column;
    // The dictionary form is the same rows under the names.
    QVariantList dictionary;
    ASSERT_TRUE(document.selectRows(QString::fromLatin1(sql), dictionary));
    EXPECT_EQ(rows.toVariantList(), dictionary);

    // Rows left out keep the others' values in their columns.
    rows.removeRowsWhere(0, [](const QVariant& id) { return id.toInt() == 2; });
    // The row with id 2 is gone and the one with id 3 has moved up from index 2 to 1.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, 1).toString(), QStringLiteral("a"));
    EXPECT_EQ(rows.value(1, 0).toInt(), 3);
    EXPECT_EQ(rows.value(1, 1).toString(), QStringLiteral("c"));

    // A failed read leaves the rows as they were.
    EXPECT_FALSE(document.selectColumns(
        QByteArray("SELECT CASE WHEN id = 3 THEN abs(-9223372036854775807 - 1) ELSE id END AS v FROM item"), rows));
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.column(QStringLiteral("shortName")), 1);

    // The kept statement after its columns changed, and a later column of the same name.
    const QByteArray all("SELECT * FROM item ORDER BY id");
    ASSERT_TRUE(document.selectColumns(all, rows));
    EXPECT_EQ(rows.columnCount(), 7);
    // Counted from 0 in the order of CREATE TABLE: id, hw_version_min, _x_y, label, data, ratio.
    EXPECT_EQ(rows.column(QStringLiteral("ratio")), 5);
    ASSERT_TRUE(document.exec("ALTER TABLE item RENAME COLUMN ratio TO short_name;"
                              "ALTER TABLE item ADD COLUMN extra_value INTEGER DEFAULT 7;"));
    ASSERT_TRUE(document.selectColumns(all, rows));
    EXPECT_EQ(rows.columnCount(), 8);
    EXPECT_EQ(rows.column(QStringLiteral("ratio")), -1);
    // Renaming keeps the column's place, so the new name is found at index 5 and the added column
    // comes last.
    EXPECT_EQ(rows.column(QStringLiteral("shortName")), 5);
    EXPECT_EQ(rows.value(1, rows.column(QStringLiteral("shortName"))).toDouble(), 0.25);
    EXPECT_EQ(rows.value(2, rows.column(QStringLiteral("extraValue"))).toInt(), 7);
    ASSERT_TRUE(document.selectColumns("SELECT id, label AS id FROM item WHERE id = 1", rows));
    // Both columns are called id here, and the lookup gives the later one, which holds the label.
    EXPECT_EQ(rows.value(0, rows.column(QStringLiteral("id"))).toString(), QStringLiteral("a"));
    EXPECT_EQ(document.busyStatements(), 0);
}
