#include "tests/common/files/CodecTestSupport.h"

#include "KivoCommon/files/PageCodecKeying.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace CodecTest;

namespace {

const QByteArray newKey("aes256:0123456789abcdef0123456789abcdef");

QString count(sqlite3* db)
{
    QString value;
    const int rc = exec(db, QStringLiteral("SELECT count(*) FROM t"), &value);
    return rc == SQLITE_OK ? value : QStringLiteral("error %1").arg(rc);
}

} // namespace

// A file without pages has no reserved bytes yet: the new key's cipher must
// get its own (12 for AES), or every later write would be refused.
TEST(CodecRekey, FileWithoutPagesTakesTheNewCiphersReservedBytes)
{
    struct Case
    {
        const char* name;
        QByteArray oldKey; // null: the file was never keyed
        bool pragma;
    };
    const Case cases[] = {
        {"new file, sqlite3_rekey", QByteArray(), false},
        {"new file, PRAGMA rekey", QByteArray(), true},
        {"keyed with the empty key, sqlite3_rekey", QByteArray(""), false},
        {"keyed with the empty key, PRAGMA rekey", QByteArray(""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.db"));
        {
            Connection db = open(path, c.oldKey);
            ASSERT_TRUE(db);
            if (c.pragma) {
                QString answer;
                const QString pragma = QStringLiteral("PRAGMA rekey = '%1'").arg(QString::fromLatin1(newKey));
                EXPECT_EQ(exec(db.get(), pragma, &answer), SQLITE_OK);
                EXPECT_EQ(answer, QStringLiteral("ok"));
            } else {
                EXPECT_EQ(sqlite3_rekey(db.get(), newKey.constData(), newKey.size()), SQLITE_OK);
            }
            EXPECT_EQ(exec(db.get(), QStringLiteral("CREATE TABLE t(a TEXT)")), SQLITE_OK);
            EXPECT_EQ(exec(db.get(), QStringLiteral("INSERT INTO t VALUES('REKEYED-MARKER')")), SQLITE_OK);
            EXPECT_EQ(count(db.get()).toStdString(), "1");
        }
        const QByteArray bytes = readFile(path);
        ASSERT_GT(bytes.size(), 20);
        EXPECT_EQ(int(uint8_t(bytes[20])), 12);
        EXPECT_FALSE(bytes.contains("REKEYED-MARKER"));
        EXPECT_EQ(count(open(path, newKey).get()).toStdString(), "1");
        EXPECT_NE(count(open(path, c.oldKey.isNull() ? QByteArray("") : c.oldKey).get()), QStringLiteral("1"));
    }
}

// RC4 pages are never written: taking over an empty file with an RC4 key is
// refused, and the file stays as writable as it was.
TEST(CodecRekey, EmptyFileRefusesAKeyItCouldNeverBeWrittenWith)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.db"));
    const QByteArray rc4("rc4:old installations");
    {
        Connection db = open(path);
        EXPECT_EQ(sqlite3_rekey(db.get(), rc4.constData(), rc4.size()), SQLITE_READONLY);
        EXPECT_NE(exec(db.get(), QStringLiteral("PRAGMA rekey = '%1'").arg(QString::fromLatin1(rc4))), SQLITE_OK);
        EXPECT_EQ(exec(db.get(), QStringLiteral("CREATE TABLE t(a TEXT); INSERT INTO t VALUES('kept')")), SQLITE_OK);
    }
    EXPECT_EQ(count(open(path).get()).toStdString(), "1");
}
