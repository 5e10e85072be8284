#include "tests/common/files/CodecTestSupport.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/common/files/PageFlips.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"
#include "tests/support/TestEnvironment.h"

#include "KivoCommon/files/ContentDigest.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/system/System.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

namespace {

// An image with its connection in reach of the test.
class OpenedImage : public KivoKCI
{
public:
    using KivoKCI::KivoKCI;
    sqlite3* db() const { return connection(); }
};

const QStringList& imageTables = KivoKCI::digestTables();

QVariantHash row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantHash hash;
    for (const auto& value : values)
        hash.insert(QString::fromLatin1(value.first), value.second);
    return hash;
}

QVariantHash someTables()
{
    return {
        {"scalar", QVariantList{row({{"id", 0x01000010}, {"value", -5}}), row({{"id", 0x01000020}, {"value", 7}}),
                                row({{"id", 0x02000020}, {"value", 9}})}},
        {"blob", QVariantList{row({{"id", 0x01800006}, {"value", QByteArray("\x01\x01\x01\x01\x03", 5)}})}},
        {"meta", QVariantList{row({{"key", 1}, {"value", 2}}), row({{"key", 4}, {"value", QByteArray("Program")}})}},
        {"node", QVariantList{row({{"node_id", 3}, {"module_description", QStringLiteral("Power module A")}})}},
        {"event_log", QVariantList{row({{"log_type", 2}, {"sort_order", 1}, {"code", 4}}),
                                   row({{"log_type", 2}, {"sort_order", 1}, {"code", 4}}),
                                   row({{"log_type", 1}, {"sort_order", 0}, {"subcode", 2.5}})}},
    };
}

QVariantHash reversedRows(QVariantHash tables)
{
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QVariantList rows = it.value().toList();
        std::reverse(rows.begin(), rows.end());
        it.value() = rows;
    }
    return tables;
}

QString saved(KivoKCI& image, const QString& path)
{
    EXPECT_TRUE(image.saveAs(path));
    return path;
}

std::optional<QByteArray> digestOf(const QString& path)
{
    OpenedImage image(path);
    EXPECT_TRUE(image.isValid());
    return ContentDigest::compute(image.db(), imageTables);
}

// The sample image is keyed with the default key.
class SampleImageDigest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(QStringLiteral("Security/DocumentKey"));
        KivoTest::sampleQdx();
    }
    static QString sample() { return KivoTest::buildPath(QStringLiteral("samples/sample.kci")); }
};

using ContentDigestTest = DocumentTest;

} // namespace

TEST_F(SampleImageDigest, TheSampleImageCarriesTheDigestOfItsContentOutsideItsTables)
{
    OpenedImage image(sample());
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(ContentDigest::check(image.db(), imageTables), ContentDigest::Check::Matches);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(image.db(), "SELECT length(value) FROM meta WHERE key = 100", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), ContentDigest::size);
    sqlite3_finalize(statement);
    QVariantHash tables;
    ASSERT_TRUE(image.readTables(tables));
    for (const QVariant& meta : tables.value("meta").toList())
        EXPECT_NE(meta.toHash().value("key").toInt(), ContentDigest::metaKey);
}

TEST_F(SampleImageDigest, AFlippedByteInAContentPageIsRefusedAsDamaged)
{
    QVariantHash original;
    ASSERT_TRUE(KivoKCI(sample()).readTables(original));
    const std::vector<QByteArray> copies = KivoTest::withLastContentByteFlipped(CodecTest::readFile(sample()));
    ASSERT_GT(copies.size(), 3u);
    QTemporaryDir dir;
    int refused = 0;
    for (size_t page = 0; page < copies.size(); ++page) {
        SCOPED_TRACE(page + 2);
        const QString path = dir.filePath(QStringLiteral("flipped%1.kci").arg(page + 2));
        CodecTest::writeFile(path, copies[page]);
        KivoKCI image(path);
        if (image.contentDigestDiffers()) {
            EXPECT_FALSE(image.isValid());
            if (refused++ == 0) {
                const std::shared_ptr<Kivo::System> system = Kivo::System::create();
                LogCapture log;
                EXPECT_FALSE(system->openFile(path));
                EXPECT_EQ(log.count(QStringLiteral("does not match the digest")), 1) << log.joined().toStdString();
                EXPECT_EQ(log.messages().size(), 1) << log.joined().toStdString();
            }
            continue;
        }
        // What opens without a complaint is what was written (a flip in free space).
        QVariantHash tables;
        if (image.isValid() && image.readTables(tables)) {
            EXPECT_TRUE(tables == original) << "opened with other content";
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(ContentDigestTest, AnImageWithoutTheDigestOpensAsBefore)
{
    QTemporaryDir dir;
    KivoKCI image;
    ASSERT_TRUE(image.KivoSQL::writeTables(someTables())); // as another writer, or an older one, leaves it
    const QString path = saved(image, dir.filePath(QStringLiteral("plain.kci")));
    OpenedImage read(path);
    ASSERT_TRUE(read.isValid());
    EXPECT_FALSE(read.contentDigestDiffers());
    EXPECT_EQ(ContentDigest::check(read.db(), imageTables), ContentDigest::Check::Absent);
    QVariantHash tables;
    ASSERT_TRUE(read.readTables(tables));
    EXPECT_EQ(tables.value("scalar").toList().size(), 3);
    EXPECT_EQ(tables.value("meta").toList().size(), 2);
}

TEST_F(ContentDigestTest, TheDigestIsOverTheRowsAsReadNotOverThePages)
{
    QTemporaryDir dir;
    const auto digestWritten = [&](const QString& name, const QVariantHash& tables, bool scatter) {
        OpenedImage image;
        EXPECT_TRUE(image.writeTables(tables));
        if (scatter) {
            // Rows spread over more pages, then gone: free pages and another layout, the same rows.
            QVariantList filler;
            for (int i = 0; i < 400; ++i)
                filler << row({{"id", 0x05000000 + i}, {"value", QByteArray(300, char(i))}});
            EXPECT_TRUE(image.insertRows("blob", filler));
            EXPECT_EQ(sqlite3_exec(image.db(), "DELETE FROM blob WHERE id >= 83886080", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        return digestOf(saved(image, dir.filePath(name)));
    };
    const QVariantHash tables = someTables();
    QVariantHash keyedReversed = tables; // keyed by an INTEGER PRIMARY KEY: read in key order
    for (const char* table : {"scalar", "meta"})
        keyedReversed.insert(table, reversedRows(tables).value(table));
    QVariantHash logReversed = tables; // read in the order written: another content
    logReversed.insert("event_log", reversedRows(tables).value("event_log"));
    QVariantHash changed = tables;
    QVariantList scalars = changed.value("scalar").toList();
    scalars[1] = row({{"id", 0x01000020}, {"value", 8}});
    changed.insert("scalar", scalars);

    const auto plain = digestWritten("plain.kci", tables, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), ContentDigest::size);
    EXPECT_EQ(digestWritten("scattered.kci", tables, true), plain);
    EXPECT_EQ(digestWritten("keyed.kci", keyedReversed, false), plain);
    EXPECT_NE(digestWritten("log.kci", logReversed, false), plain);
    EXPECT_NE(digestWritten("changed.kci", changed, false), plain);
    // Its digest was stored before the rows came and went: it still opens.
    EXPECT_TRUE(KivoKCI(dir.filePath("scattered.kci")).isValid());
}

TEST_F(ContentDigestTest, ADigestRowInTheDictionaryIsReplacedByTheDigestOfWhatIsWritten)
{
    QTemporaryDir dir;
    QVariantHash tables = someTables();
    QVariantList meta = tables.value("meta").toList();
    meta << row({{"key", ContentDigest::metaKey}, {"value", QByteArray(ContentDigest::size, 'x')}});
    tables.insert("meta", meta);
    KivoKCI image;
    ASSERT_TRUE(image.writeTables(tables));
    ASSERT_TRUE(image.writeTables({{"scalar", QVariantList{row({{"id", 0x03000001}, {"value", 1}})}}})); // a second write
    OpenedImage read(saved(image, dir.filePath(QStringLiteral("stale.kci"))));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(ContentDigest::check(read.db(), imageTables), ContentDigest::Check::Matches);
    QVariantHash back;
    ASSERT_TRUE(read.readTables(back));
    EXPECT_EQ(back.value("meta").toList().size(), 2);
    EXPECT_EQ(back.value("scalar").toList().size(), 4);
}
