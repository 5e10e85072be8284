/*
 * Writes a keyed AES-256 database, closes it and compares single header bytes of the raw file with
 * expected values, then reads the rows back through a new connection.
 */
#include "tests/common/files/CodecTestSupport.h"

#include "KivoCommon/files/PageCodecKeying.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace CodecTest;

namespace {

const QByteArray aes256Key("aes256:0123456789abcdef0123456789abcdef");

} // namespace

TEST(CodecVfsFormat, Aes256FileKeepsNonceAndHeaderFieldsWhereTheFormatSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.db"));
    {
        Connection db = open(path, aes256Key);
        ASSERT_TRUE(db);
        fillRows(db.get(), 200);
        const PageCodecKeying::CodecState state = PageCodecKeying::codecState(db.get());
        EXPECT_TRUE(state.keyed);
        EXPECT_EQ(state.cipher, CodecKey::Cipher::Aes256);
        EXPECT_EQ(state.reserved, 12);
        EXPECT_EQ(state.pageSize, 4096u);
    }
    // Read after the block has closed the connection that wrote the file.
    const QByteArray bytes = readFile(path);
    ASSERT_GT(bytes.size(), 3 * 4096);
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    // Bytes 16 and 17 hold the page size, high byte first: 0x10 0x00 is 4096. Bytes 16 to 23 are
    // readable in the encrypted file, while the text before them is not.
    EXPECT_EQ(uint8_t(bytes[16]), 0x10);
    EXPECT_EQ(uint8_t(bytes[17]), 0x00);
    EXPECT_EQ(uint8_t(bytes[18]), 1);
    EXPECT_EQ(uint8_t(bytes[19]), 1);
    EXPECT_EQ(uint8_t(bytes[20]), 12);
    EXPECT_EQ(uint8_t(bytes[21]), 64);
    EXPECT_EQ(uint8_t(bytes[22]), 32);
    EXPECT_EQ(uint8_t(bytes[23]), 32);
    EXPECT_FALSE(bytes.contains("CLEARTEXT-MARKER"));

    Connection reopened = open(path, aes256Key);
    QString count;
    EXPECT_EQ(exec(reopened.get(), QStringLiteral("SELECT count(*) FROM t"), &count), SQLITE_OK);
    EXPECT_EQ(count, QStringLiteral("200"));
}
