#include "tests/common/files/CodecTestSupport.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/QdxKey.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// The sample metadata database is written as the program's is: AES-256 with
// the metadata key, and KivoQDX opens it only with that key.
TEST(SampleQdxKeying, SampleIsEncryptedWithTheMetadataKey)
{
    const QByteArray bytes = CodecTest::readFile(KivoTest::sampleQdxPath());
    ASSERT_GT(bytes.size(), 4096);
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_EQ(uint8_t(bytes[20]), 12);

    CodecTest::Connection plain = CodecTest::open(KivoTest::sampleQdxPath(), QByteArray(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(CodecTest::exec(plain.get(), QStringLiteral("SELECT count(*) FROM sqlite_master")) & 0xFF, SQLITE_NOTADB);
    CodecTest::Connection keyed = CodecTest::open(KivoTest::sampleQdxPath(), QdxKey::keyText(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(CodecTest::exec(keyed.get(), QStringLiteral("SELECT count(*) FROM meta")), SQLITE_OK);

    KivoQDX qdx(KivoTest::sampleQdxPath());
    EXPECT_TRUE(qdx.isOpen());
}
