/*
 * Exercises keyed databases through SQLite's own interface and looks at the bytes they leave on
 * disk. Many tests create a file through makeKeyed, which closes its connection, and then read the
 * raw bytes or open the file again with the same key, another key or none. Damaged or foreign
 * files are built from such bytes with writeFile or encryptPageByPage. count turns a failure into
 * text, so a wrong key shows up as a value that differs from the row count.
 */
#include "tests/common/files/CodecTestSupport.h"

#include "KivoCommon/files/PageCodec.h"
#include "KivoCommon/files/PageCodecKeying.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace CodecTest;

namespace {

const QByteArray keyA("aes256:0123456789abcdef0123456789abcdef");
const QByteArray keyB("aes256:fedcba9876543210fedcba9876543210");

// Gives the row count or, on failure, a text such as "error 26", which cannot equal an expected
// number.
QString count(sqlite3* db, const QString& table = QStringLiteral("t"))
{
    QString value;
    const int rc = exec(db, QStringLiteral("SELECT count(*) FROM %1").arg(table), &value);
    return rc == SQLITE_OK ? value : QStringLiteral("error %1").arg(rc);
}

// The connection closes on return, so the caller finds a complete file that this helper no longer
// holds open.
QString makeKeyed(const QTemporaryDir& dir, const QString& name, const QByteArray& key, int rows = 100)
{
    const QString path = dir.filePath(name);
    Connection db = open(path, key);
    fillRows(db.get(), rows);
    return path;
}

// Encrypts a plain file page by page, as another installation may have done.
void encryptPageByPage(const QString& plainPath, const QString& targetPath, const QByteArray& key)
{
    QByteArray bytes = readFile(plainPath);
    // The usual SQLite encoding: 0x10 0x00 gives 4096, and 0x00 0x01 gives 65536, which does not
    // fit in two bytes.
    const uint32_t pageSize = (uint32_t(uint8_t(bytes[16])) << 8) | (uint32_t(uint8_t(bytes[17])) << 16);
    PageCodec codec;
    codec.setKey(key.constData(), key.size());
    codec.setGeometry(pageSize, uint8_t(bytes[20]));
    QByteArray out(bytes.size(), '\0');
    for (int offset = 0; offset < bytes.size(); offset += int(pageSize)) {
        const auto* page = reinterpret_cast<const uint8_t*>(bytes.constData()) + offset;
        // Page numbers start at 1, so offset 4096 with 4096-byte pages is page 2. The nonce
        // argument points just behind the usable part of the plain page.
        codec.encodeWithNonce(codec.writeKey(), page, uint32_t(offset / int(pageSize)) + 1, page + codec.usableSize(),
                              reinterpret_cast<uint8_t*>(out.data()) + offset);
    }
    writeFile(targetPath, out);
}

} // namespace

TEST(CodecVfs, PageWrittenTwiceStoresDifferentBytesThatReadTheSame)
{
    QTemporaryDir dir;
    const QString path = makeKeyed(dir, QStringLiteral("a.db"), keyA, 1);
    // Page 2 is the root of t, the first table created, and holds its single row.
    const QByteArray before = readFile(path).mid(4096, 4096);
    {
        // Away and back: the page holds the same content again.
        Connection db = open(path, keyA);
        // The copy goes into the temp database, not into this file. Each UPDATE is its own
        // transaction, so the page is written once with 'x' and once with the old text.
        ASSERT_EQ(exec(db.get(), QStringLiteral("CREATE TEMP TABLE keep AS SELECT * FROM t; UPDATE t SET text = 'x'")),
                  SQLITE_OK);
        ASSERT_EQ(exec(db.get(), QStringLiteral("UPDATE t SET text = (SELECT text FROM keep)")), SQLITE_OK);
    }
    const QByteArray after = readFile(path).mid(4096, 4096);
    ASSERT_EQ(after.size(), 4096);
    EXPECT_NE(before.right(12), after.right(12)); // a fresh nonce
    // 4084 = 4096 - 12: the part of the page before the nonce.
    EXPECT_NE(before.left(4084), after.left(4084));
    Connection db = open(path, keyA);
    EXPECT_EQ(count(db.get()), QStringLiteral("1"));
}

// Being keyed with the empty key is different from having no key: text and header stay readable,
// but the new file sets aside 4 bytes per page.
TEST(CodecVfs, EmptyKeyPassesPagesThroughWithFourReservedBytes)
{
    QTemporaryDir dir;
    const QString path = makeKeyed(dir, QStringLiteral("p.db"), QByteArray(""), 10);
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith(QByteArray("SQLite format 3\0", 16)));
    EXPECT_EQ(uint8_t(bytes[20]), 4);
    EXPECT_TRUE(bytes.contains("CLEARTEXT-MARKER"));
    Connection plain = open(path); // an ordinary database for any reader
    EXPECT_EQ(count(plain.get()), QStringLiteral("10"));
}

TEST(CodecVfs, MemoryDatabaseIsNeverTransformed)
{
    Connection db = open(QStringLiteral(":memory:"));
    ASSERT_TRUE(db);
    EXPECT_EQ(sqlite3_key(db.get(), keyA.constData(), keyA.size()), SQLITE_OK);
    // The key call succeeds, yet no codec is installed for the database in memory.
    EXPECT_FALSE(PageCodecKeying::codecState(db.get()).installed);
    fillRows(db.get(), 5);
    EXPECT_EQ(count(db.get()), QStringLiteral("5"));
}

TEST(CodecVfs, UnknownSchemaIsTheGenericError)
{
    Connection db = open(QStringLiteral(":memory:"));
    EXPECT_EQ(sqlite3_key_v2(db.get(), "nowhere", keyA.constData(), keyA.size()), SQLITE_ERROR);
    EXPECT_EQ(sqlite3_rekey_v2(db.get(), "nowhere", keyA.constData(), keyA.size()), SQLITE_ERROR);
}

TEST(CodecVfs, ZeroReservedFileFromElsewhereReadsButIsNeverWritten)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    {
        Connection db = open(plain); // R = 0
        fillRows(db.get(), 50);
    }
    const QString encrypted = dir.filePath(QStringLiteral("r0.db"));
    encryptPageByPage(plain, encrypted, keyA);
    EXPECT_FALSE(readFile(encrypted).contains("CLEARTEXT-MARKER"));

    Connection db = open(encrypted, keyA);
    EXPECT_EQ(count(db.get()), QStringLiteral("50"));
    EXPECT_EQ(PageCodecKeying::codecState(db.get()).reserved, 0);
    // open turns extended codes on, so the mask brings the result down to its primary code.
    EXPECT_EQ(exec(db.get(), QStringLiteral("DELETE FROM t")) & 0xFF, SQLITE_READONLY);
    EXPECT_EQ(count(db.get()), QStringLiteral("50"));
}

TEST(CodecVfs, RejectedFilesGiveAFailingQueryNeverACrash)
{
    QTemporaryDir dir;
    const QString good = makeKeyed(dir, QStringLiteral("good.db"), keyA, 300);
    const QByteArray goodBytes = readFile(good);
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    {
        Connection db = open(plain);
        fillRows(db.get(), 3);
    }
    // Writes altered bytes to their own file, so the good one stays unchanged for the other cases.
    auto variant = [&](const QString& name, QByteArray bytes) {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    };
    QByteArray nonceFlip = goodBytes;
    nonceFlip[4090] = char(nonceFlip[4090] ^ 0x01); // page 1's nonce: the whole page decodes to noise
    QByteArray headerFlip = goodBytes;
    headerFlip[3] = char(headerFlip[3] ^ 0x40);
    QByteArray dataNonceFlip = goodBytes;
    // Index 12283 is in the last 12 bytes of page 3 (12276 to 12287), its nonce; page 1 stays
    // intact.
    dataNonceFlip[3 * 4096 - 5] = char(dataNonceFlip[3 * 4096 - 5] ^ 0x80);
    const QDir sub(dir.filePath(QStringLiteral("folder.db")));
    QDir().mkpath(sub.path());

    struct Case
    {
        const char* name;
        QString path;
        QByteArray key;
        // False when even the schema query must fail; true when a handle must come back, although
        // a later query fails.
        bool opens;
    };
    const Case cases[] = {
        {"wrong key", good, keyB, true},
        {"plain SQLite file", plain, keyA, true},
        {"a directory", sub.path(), keyA, false},
        {"a missing file", dir.filePath(QStringLiteral("missing.db")), keyA, false},
        {"0 bytes: no table", variant(QStringLiteral("empty.db"), QByteArray()), keyA, true},
        {"truncated mid-page", variant(QStringLiteral("cut.db"), goodBytes.left(goodBytes.size() - 1000)), keyA, true},
        {"flipped nonce byte of page 1", variant(QStringLiteral("n1.db"), nonceFlip), keyA, true},
        {"flipped format-text byte", variant(QStringLiteral("h.db"), headerFlip), keyA, true},
        {"flipped nonce byte of a data page", variant(QStringLiteral("n3.db"), dataNonceFlip), keyA, true},
        {"text file", variant(QStringLiteral("text.db"), QByteArray("not a database at all\n").repeated(300)), keyA,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read-only without the create flag, so the missing file is not created by opening it.
        Connection db = open(c.path, c.key, SQLITE_OPEN_READONLY);
        if (!c.opens) {
            // Failing to open and failing at the first query both count as refusal; the null check
            // comes first because open returns an empty Connection on failure.
            EXPECT_FALSE(db && exec(db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master;")) == SQLITE_OK);
            continue;
        }
        ASSERT_TRUE(db);
        const int probe = exec(db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master;"));
        // Needed beside the probe because some failures lie past the schema query: an empty file
        // answers that query and fails here for lack of t, and a spoilt data page shows only when
        // the rows are read.
        const int scan = exec(db.get(), QStringLiteral("SELECT sum(length(text) + length(data)) FROM t"));
        EXPECT_TRUE(probe != SQLITE_OK || scan != SQLITE_OK) << probe << " " << scan;
        if (probe != SQLITE_OK) {
            const int primary = probe & 0xFF;
            EXPECT_TRUE(primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) << probe;
        }
    }
}

// Copies a database in the middle of a transaction together with its journal, then opens the copy
// with the wrong and with the right key. The journal must hold no readable row text, survive the
// wrong key byte for byte and restore the old rows under the right one.
TEST(CodecVfs, HotJournalRecoversUnderItsKeyAndHoldsNoCleartext)
{
    QTemporaryDir dir;
    const QString path = makeKeyed(dir, QStringLiteral("live.db"), keyA, 400);
    const QString crash = dir.filePath(QStringLiteral("crash.db"));
    {
        Connection live = open(path, keyA);
        // With room for just two pages, SQLite has to write changed pages into the file before the
        // commit, which makes the journal necessary for recovery.
        ASSERT_EQ(exec(live.get(), QStringLiteral("PRAGMA cache_size = 2")), SQLITE_OK);
        ASSERT_EQ(exec(live.get(), QStringLiteral("BEGIN")), SQLITE_OK);
        ASSERT_EQ(exec(live.get(), QStringLiteral("UPDATE t SET text = 'NEWTEXT ' || id")), SQLITE_OK);
        ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
        // What a crash would leave: pages spilled into the file, the journal beside it.
        ASSERT_TRUE(QFile::copy(path, crash));
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-journal"), crash + QStringLiteral("-journal")));
        // Ends the live transaction after both copies are made, so they keep the state in its
        // middle.
        ASSERT_EQ(exec(live.get(), QStringLiteral("ROLLBACK")), SQLITE_OK);
    }
    const QByteArray journal = readFile(crash + QStringLiteral("-journal"));
    ASSERT_GT(journal.size(), 4096);
    EXPECT_FALSE(journal.contains("CLEARTEXT-MARKER"));
    EXPECT_FALSE(journal.contains("NEWTEXT"));

    {
        // A wrong key neither plays the journal back nor throws it away.
        Connection wrong = open(crash, keyB);
        EXPECT_EQ(exec(wrong.get(), QStringLiteral("SELECT count(*) FROM sqlite_master;")) & 0xFF, SQLITE_NOTADB);
    }
    EXPECT_EQ(readFile(crash + QStringLiteral("-journal")), journal);

    Connection right = open(crash, keyA);
    QString oldRows;
    // The first read finds the journal and rolls it back. Without that, spilled pages would show
    // NEWTEXT and the count would stay below 400.
    EXPECT_EQ(exec(right.get(), QStringLiteral("SELECT count(*) FROM t WHERE text LIKE 'CLEARTEXT-MARKER%'"), &oldRows),
              SQLITE_OK);
    EXPECT_EQ(oldRows, QStringLiteral("400"));
    QString check;
    EXPECT_EQ(exec(right.get(), QStringLiteral("PRAGMA integrity_check"), &check), SQLITE_OK);
    EXPECT_EQ(check, QStringLiteral("ok"));
}

// The old key must stop working, the new one must read the rows, and the connection that re-keyed
// must go on without being opened again.
TEST(CodecVfs, RekeyRewritesEveryPageUnderTheNewKey)
{
    QTemporaryDir dir;
    const QString path = makeKeyed(dir, QStringLiteral("r.db"), keyA, 300);
    {
        Connection db = open(path, keyA);
        ASSERT_EQ(sqlite3_rekey(db.get(), keyB.constData(), keyB.size()), SQLITE_OK);
        EXPECT_EQ(count(db.get()), QStringLiteral("300"));
    }
    EXPECT_NE(count(open(path, keyA).get()), QStringLiteral("300"));
    EXPECT_EQ(count(open(path, keyB).get()), QStringLiteral("300"));
    {
        // To the empty key: an ordinary database again.
        Connection db = open(path, keyB);
        QString ok;
        EXPECT_EQ(exec(db.get(), QStringLiteral("PRAGMA rekey = ''"), &ok), SQLITE_OK);
    }
    EXPECT_TRUE(readFile(path).startsWith(QByteArray("SQLite format 3\0", 16)));
    EXPECT_EQ(count(open(path).get()), QStringLiteral("300"));
}

TEST(CodecVfs, FailedRekeyKeepsTheOldKey)
{
    QTemporaryDir dir;
    // Four reserved bytes are too few for a nonce that this program writes.
    const QString path = makeKeyed(dir, QStringLiteral("short.db"), QByteArray(""), 200);
    {
        Connection db = open(path, QByteArray(""));
        // AES asks for 12 reserved bytes and this file, created with the empty key, has 4.
        EXPECT_NE(sqlite3_rekey(db.get(), keyA.constData(), keyA.size()), SQLITE_OK);
        EXPECT_EQ(count(db.get()), QStringLiteral("200"));
    }
    EXPECT_EQ(count(open(path).get()), QStringLiteral("200"));

    // A read-only connection cannot re-key.
    const QString keyed = makeKeyed(dir, QStringLiteral("ro.db"), keyA, 10);
    Connection readOnly = open(keyed, keyA, SQLITE_OPEN_READONLY);
    EXPECT_EQ(sqlite3_rekey(readOnly.get(), keyB.constData(), keyB.size()), SQLITE_READONLY);
    EXPECT_EQ(count(readOnly.get()), QStringLiteral("10"));
}

TEST(CodecVfs, KeyPragmasKeyTheFileAndAnswerOk)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QString pragma;
        QByteArray sameKey; // sqlite3_key with this opens the file afterwards
    };
    // 39 key bytes give 78 digits; the two zeros make it 80, which stand for 40 bytes.
    const QByteArray hex80 = keyA.toHex() + QByteArray(2, '0');
    const Case cases[] = {
        {"key", QStringLiteral("PRAGMA key = '%1'").arg(QString::fromLatin1(keyA)), keyA},
        {"hexkey", QStringLiteral("PRAGMA hexkey = '%1'").arg(QString::fromLatin1(keyA.toHex())), keyA},
        {"hexkey of 81 digits uses 40 bytes",
         QStringLiteral("PRAGMA hexkey = '%1'").arg(QString::fromLatin1(hex80 + "AB" + "C")),
         keyA + QByteArray(1, '\0')},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("k%1.db").arg(n++));
        {
            Connection db = open(path);
            QString answer;
            ASSERT_EQ(exec(db.get(), c.pragma, &answer), SQLITE_OK);
            EXPECT_EQ(answer, QStringLiteral("ok"));
            fillRows(db.get(), 20);
            EXPECT_EQ(PageCodecKeying::codecState(db.get()).reserved, 12);
        }
        EXPECT_EQ(uint8_t(readFile(path)[20]), 12);
        EXPECT_EQ(count(open(path, c.sameKey).get()), QStringLiteral("20"));
    }

    // textkey stretches: the file opens with the same text given with length -1.
    const QString stretched = dir.filePath(QStringLiteral("text.db"));
    {
        Connection db = open(stretched);
        ASSERT_EQ(exec(db.get(), QStringLiteral("PRAGMA textkey = 'words'")), SQLITE_OK);
        fillRows(db.get(), 3);
    }
    Connection reopened = open(stretched);
    // Without a cipher prefix and with length -1 the text is stretched, as textkey does.
    ASSERT_EQ(sqlite3_key(reopened.get(), "words", -1), SQLITE_OK);
    EXPECT_EQ(count(reopened.get()), QStringLiteral("3"));

    // Asking for the key shows nothing.
    QString shown = QStringLiteral("untouched");
    EXPECT_EQ(exec(reopened.get(), QStringLiteral("PRAGMA key"), &shown), SQLITE_OK);
    EXPECT_EQ(shown, QStringLiteral("untouched"));
}

TEST(CodecVfs, HexKeyDecodingStopsAtNonDigitsAndDropsAnOddDigit)
{
    EXPECT_EQ(PageCodecKeying::hexKeyBytes(QByteArray(81, 'a').constData()).size(), 40u);
    EXPECT_EQ(PageCodecKeying::hexKeyBytes("0a1").size(), 1u);
    // 0a is a full pair; 1g is not, so decoding ends there and 22 is not reached.
    EXPECT_EQ(PageCodecKeying::hexKeyBytes("0a1g22").size(), 1u);
    EXPECT_EQ(PageCodecKeying::hexKeyBytes("zz").size(), 0u);
    const CryptoPP::SecByteBlock bytes = PageCodecKeying::hexKeyBytes("0aFf");
    EXPECT_EQ(bytes[0], 0x0a);
    EXPECT_EQ(bytes[1], 0xff);
}

// A key in the URI, as key= text or hexkey= digits, applies to that attached file; a plain path
// falls back to the key of the main database.
TEST(CodecVfs, AttachedFilesTakeUriKeysOrTheMainKey)
{
    QTemporaryDir dir;
    const QString other = makeKeyed(dir, QStringLiteral("other.db"), keyB, 7);
    const QString same = makeKeyed(dir, QStringLiteral("same.db"), keyA, 9);
    Connection db = open(dir.filePath(QStringLiteral("main.db")), keyA);
    fillRows(db.get(), 1);

    // Works in ATTACH because open passes SQLITE_OPEN_URI, which lets SQLite read the part after
    // the question mark as parameters.
    auto uri = [&](const QString& name, const QString& query) {
        return QStringLiteral("file:%1?%2").arg(dir.filePath(name), query);
    };
    ASSERT_EQ(exec(db.get(), QStringLiteral("ATTACH '%1' AS o").arg(uri(QStringLiteral("other.db"),
                                                                          QStringLiteral("key=") + QString::fromLatin1(keyB)))),
              SQLITE_OK);
    EXPECT_EQ(count(db.get(), QStringLiteral("o.t")), QStringLiteral("7"));
    ASSERT_EQ(exec(db.get(), QStringLiteral("ATTACH '%1' AS s").arg(same)), SQLITE_OK);
    EXPECT_EQ(count(db.get(), QStringLiteral("s.t")), QStringLiteral("9"));

    // A new attached file keyed by its URI gets its nonce bytes and is written encrypted.
    ASSERT_EQ(exec(db.get(), QStringLiteral("ATTACH '%1' AS n").arg(uri(QStringLiteral("new.db"),
                                                                          QStringLiteral("hexkey=") + QString::fromLatin1(keyB.toHex())))),
              SQLITE_OK);
    ASSERT_EQ(exec(db.get(), QStringLiteral("CREATE TABLE n.u(x); INSERT INTO n.u VALUES('NEW-ATTACHED-ROW')")),
              SQLITE_OK);
    ASSERT_EQ(exec(db.get(), QStringLiteral("DETACH n")), SQLITE_OK);
    const QByteArray fresh = readFile(dir.filePath(QStringLiteral("new.db")));
    EXPECT_EQ(uint8_t(fresh[20]), 12);
    EXPECT_FALSE(fresh.contains("NEW-ATTACHED-ROW"));
    EXPECT_EQ(count(open(dir.filePath(QStringLiteral("new.db")), keyB).get(), QStringLiteral("u")),
              QStringLiteral("1"));

    // VACUUM INTO: the copy inherits the main key.
    ASSERT_EQ(exec(db.get(), QStringLiteral("VACUUM INTO '%1'").arg(dir.filePath(QStringLiteral("copy.db")))),
              SQLITE_OK);
    EXPECT_EQ(count(open(dir.filePath(QStringLiteral("copy.db")), keyA).get()), QStringLiteral("1"));
}

TEST(CodecVfs, KeyedFilesRefuseWriteAheadLoggingAndKeepTheirPageSize)
{
    QTemporaryDir dir;
    const QString path = makeKeyed(dir, QStringLiteral("w.db"), keyA, 50);
    Connection db = open(path, keyA);
    // The mode query that follows must still say delete, so the refusal has changed nothing.
    EXPECT_EQ(exec(db.get(), QStringLiteral("PRAGMA journal_mode = WAL")), SQLITE_ERROR);
    QString mode;
    EXPECT_EQ(exec(db.get(), QStringLiteral("PRAGMA journal_mode"), &mode), SQLITE_OK);
    EXPECT_EQ(mode, QStringLiteral("delete"));
    // Normally VACUUM rebuilds the file with the requested page size; here it must succeed, keep
    // 4096 and lose no row. temp_store sends the intermediate copy to a file rather than to
    // memory.
    ASSERT_EQ(exec(db.get(), QStringLiteral("PRAGMA page_size = 1024; PRAGMA temp_store = FILE; VACUUM")), SQLITE_OK);
    QString size;
    EXPECT_EQ(exec(db.get(), QStringLiteral("PRAGMA page_size"), &size), SQLITE_OK);
    EXPECT_EQ(size, QStringLiteral("4096"));
    EXPECT_EQ(count(db.get()), QStringLiteral("50"));
}

TEST(CodecVfs, DocumentGuardRefusesKeyPragmasAndAttach)
{
    QTemporaryDir dir;
    const QString path = makeKeyed(dir, QStringLiteral("g.db"), keyA, 2);
    Connection db = open(path, keyA);
    PageCodecKeying::guardConnection(db.get());
    // The list includes a schema prefix and upper-case spelling, so a plain match on lower-case
    // names would not be enough.
    for (const QString& sql : {QStringLiteral("PRAGMA rekey = 'aes256:x'"), QStringLiteral("PRAGMA main.HEXKEY = '00'"),
                               QStringLiteral("PRAGMA textkey = 'a'"),
                               QStringLiteral("ATTACH '%1' AS x").arg(dir.filePath(QStringLiteral("x.db")))}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(exec(db.get(), sql), SQLITE_AUTH);
    }
    EXPECT_EQ(count(db.get()), QStringLiteral("2"));
    EXPECT_EQ(count(open(path, keyA).get()), QStringLiteral("2"));
}
