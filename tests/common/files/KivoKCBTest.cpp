/*
 * Covers bundle files from dictionary to database and back: writeTables() takes rows under the
 * schema's column names, saveAs() makes a file, and readTables() returns the rows under camel-case
 * names with a result code. The fixture class sets the document key before each test, and both the
 * bundles and the SQL-made files depend on it. bundleTables() is the valid starting point; the
 * refusal and damage tests change a copy of it, so that a failure can be traced to that one
 * change.
 */
#include "tests/common/files/CodecTestSupport.h"
#include "tests/common/files/DocumentSupport.h"

#include "KivoCommon/files/DocumentKey.h"
#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/files/KivoKCB.h"

#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Builds one table row for writeTables(). A name given twice keeps its last value, and a column
// left out simply has no entry.
QVariantHash row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantHash hash;
    for (const auto& value : values)
        hash.insert(QString::fromLatin1(value.first), value.second);
    return hash;
}

// The start address 0x80000000 is 2147483648, one above the largest signed 32-bit integer, so it
// is wrapped as an unsigned value. The type follows from the id: images 0 to 3 get types 0, 1, 2
// and 0. The payload is stored compressed, so even an image without bytes has a non-empty stream.
QVariantHash image(int id, const QByteArray& bytes)
{
    return row({{"id", id}, {"app", 22}, {"major", 1}, {"minor", 2}, {"rev", 3}, {"build", 4},
                {"start_addr", QVariant(uint(0x80000000u))}, {"type", id % 3}, {"upgrade_type", 0},
                {"eng_sample", false}, {"image", Kivo::ImageCompression::compress(bytes)}});
}

// Ties an image to a set and to a hardware version range. No id is given, so the database numbers
// the rows. The default range 1 to 3 is valid; passing low above high makes the row that
// validation refuses.
QVariantHash requirement(int firmwareId, int moduleId, int low = 1, int high = 3)
{
    return row({{"hw_variant", 10}, {"hw_version_min", low}, {"hw_version_max", high}, {"sw_major_min", 0},
                {"sw_minor_min", 0}, {"sw_rev_min", 0}, {"firmware_id", firmwareId},
                {"firmware_module_id", moduleId}});
}

// Two configurations in slots 1 and 2, two sets of two images each.
QVariantHash bundleTables()
{
    QVariantList scalars;
    QVariantList blobs;
    for (int config = 0; config < 2; ++config) {
        // Both configurations use the same scalar and blob ids, so config_id alone tells their
        // rows apart. The values are -5 for configuration 0 and -6 for configuration 1.
        scalars << row({{"id", 0x01000010}, {"value", -5 - config}, {"config_id", config}});
        // The explicit length 3 keeps the leading zero byte, which would otherwise end the string
        // at once. The configuration number is appended as a fourth byte, giving 00 01 02 00 and
        // 00 01 02 01.
        blobs << row({{"id", 0x01800006}, {"value", QByteArray("\x00\x01\x02", 3) + char(config)}, {"config_id", config}});
    }
    // The rows refer to each other by id: images 0 and 1 belong to set 0, images 2 and 3 to set 1,
    // and each image has one requirement. Configuration 1 has no name, and image 3 is an empty
    // payload.
    return {
        {"meta", QVariantList{row({{"key", 1}, {"value", 2}}), row({{"key", 4}, {"value", 2}})}},
        {"config", QVariantList{row({{"id", 0}, {"slot", 1}, {"name", "Indoor"}}), row({{"id", 1}, {"slot", 2}})}},
        {"scalar", scalars},
        {"blob", blobs},
        {"firmware_module", QVariantList{row({{"id", 0}}), row({{"id", 1}})}},
        {"firmware2", QVariantList{image(0, "zero"), image(1, "one"), image(2, "two"), image(3, QByteArray())}},
        {"requirement", QVariantList{requirement(0, 0), requirement(1, 0), requirement(2, 1), requirement(3, 1)}},
    };
}

// A bundle file made with SQL, for the layouts this program no longer writes.
QString makeFile(const QTemporaryDir& dir, const QString& name, const QString& sql)
{
    const QString path = dir.filePath(name);
    const CryptoPP::SecByteBlock key = DocumentKey::keyText();
    CodecTest::Connection db =
        CodecTest::open(path, QByteArray(reinterpret_cast<const char*>(key.data()), int(key.size())));
    // A failing statement is recorded without ending the test, because ASSERT_EQ cannot be used in
    // a function that returns a value.
    EXPECT_EQ(CodecTest::exec(db.get(), sql), SQLITE_OK) << sql.toStdString();
    return path;
}

// The tables shared by the hand-made layouts. The image table and firmware_module are left out
// because the cases differ in exactly these and append their own.
const char* const oldTables = "CREATE TABLE meta (key INTEGER PRIMARY KEY, value BLOB);"
                              "CREATE TABLE config (id INTEGER PRIMARY KEY, slot INTEGER, name BLOB);"
                              "CREATE TABLE scalar (id INTEGER, value INTEGER, config_id INTEGER);"
                              "CREATE TABLE blob (id INTEGER, value BLOB, config_id INTEGER);"
                              "CREATE TABLE requirement (id INTEGER PRIMARY KEY, hw_variant, hw_version_min, "
                              "hw_version_max, sw_major_min, sw_minor_min, sw_rev_min, firmware_id, "
                              "firmware_module_id);";

} // namespace

using KivoKCBTest = DocumentTest;

// Goes through a file and a second object, so the values checked come from the saved database and
// not from the object that wrote them.
TEST_F(KivoKCBTest, WrittenBundleReadsBackWithCamelCaseKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.kcb"));
    {
        KivoKCB bundle;
        ASSERT_TRUE(bundle.isValid());
        ASSERT_TRUE(bundle.writeTables(bundleTables()));
        ASSERT_TRUE(bundle.saveAs(path));
    }
    KivoKCB bundle(path);
    ASSERT_TRUE(bundle.isValid());
    QVariantHash tables;
    const Kivo::BundleLoadResult result = bundle.readTables(tables);
    EXPECT_EQ(result.domain, QStringLiteral("kivo.bundle"));
    EXPECT_EQ(result.code, 0);
    // Seven tables go in and seven come out, but firmware2 is returned under the name "firmware".
    EXPECT_EQ(tables.keys().size(), 7);

    const QVariantList configs = tables.value("config").toList();
    ASSERT_EQ(configs.size(), 2);
    EXPECT_EQ(configs.at(1).toHash().value("slot").toInt(), 2);
    EXPECT_EQ(configs.at(0).toHash().value("name").toString(), QStringLiteral("Indoor"));
    EXPECT_EQ(tables.value("scalar").toList().at(1).toHash().value("configId").toInt(), 1);
    EXPECT_EQ(tables.value("scalar").toList().at(1).toHash().value("value").toInt(), -6);

    const QVariantList images = tables.value("firmware").toList();
    ASSERT_EQ(images.size(), 4);
    const QVariantHash second = images.at(1).toHash();
    // Read as unsigned, since the value does not fit a signed 32-bit integer.
    EXPECT_EQ(second.value("startAddr").toUInt(), 0x80000000u);
    EXPECT_EQ(second.value("upgradeType").toInt(), 0);
    EXPECT_EQ(second.value("engSample").toInt(), 0);
    // The dictionary carries the image still compressed; inflating it is left to the caller.
    EXPECT_EQ(Kivo::ImageCompression::decompress(second.value("image").toByteArray()), QByteArray("one"));
    const QVariantList requirements = tables.value("requirement").toList();
    ASSERT_EQ(requirements.size(), 4);
    EXPECT_EQ(requirements.at(2).toHash().value("firmwareModuleId").toInt(), 1);
    EXPECT_EQ(requirements.at(3).toHash().value("hwVersionMax").toInt(), 3);
    EXPECT_EQ(requirements.at(0).toHash().value("id").toInt(), 1); // numbered by the database

    // The result is keyed by configuration id, not by slot. Configuration 1 sits in slot 2, and
    // key 1 yields the bytes that end in its number, 01.
    const QHash<int, QByteArray> napi = bundle.blobById(0x01800006);
    ASSERT_EQ(napi.size(), 2);
    EXPECT_EQ(napi.value(1), QByteArray("\x00\x01\x02\x01", 4));
}

TEST_F(KivoKCBTest, OlderLayoutsLoadAndMissingTablesAreCode3)
{
    QTemporaryDir dir;
    // Requirement 1 for hardware variant 10, versions 1 to 3, pointing at image 0 in set 0. It is
    // appended to the two layouts that hold an image.
    const QString image = QStringLiteral("INSERT INTO requirement VALUES (1, 10, 1, 3, 0, 0, 0, 0, 0);");
    struct Case
    {
        const char* name;
        QString sql;
        int code;
        int images;
    };
    // Code 0 means that the tables were read, code 3 that a needed table is absent. The first
    // image, x'0102', is no zlib stream and still gives code 0, so reading the tables does not
    // depend on the image inflating. An empty meta table is no failure at this level either.
    const Case cases[] = {
        {"version 1 with the firmware table",
         QStringLiteral("%1 CREATE TABLE firmware_module (id INTEGER PRIMARY KEY);"
                        "CREATE TABLE firmware (id INTEGER PRIMARY KEY, app, major, minor, rev, build, start_addr, image);"
                        "INSERT INTO meta VALUES (1, 1); INSERT INTO firmware VALUES (0, 22, 1, 0, 0, 0, 0, x'0102');")
                 .arg(QLatin1String(oldTables)) + image,
         0, 1},
        {"version 2 without eng_sample",
         QStringLiteral("%1 CREATE TABLE firmware_module (id INTEGER PRIMARY KEY);"
                        "CREATE TABLE firmware2 (id INTEGER PRIMARY KEY, app, major, minor, rev, build, start_addr, image, "
                        "type, upgrade_type); INSERT INTO meta VALUES (1, 2);"
                        "INSERT INTO firmware2 VALUES (0, 7, 1, 0, 0, 0, 0, x'789c030000000001', 2, 0);")
                 .arg(QLatin1String(oldTables)) + image,
         0, 1},
        {"without the firmware_module table",
         QStringLiteral("%1 CREATE TABLE firmware2 (id INTEGER PRIMARY KEY, app, major, minor, rev, build, start_addr, "
                        "image, type, upgrade_type, eng_sample); INSERT INTO meta VALUES (1, 2);")
                 .arg(QLatin1String(oldTables)),
         3, 0},
        {"without any image table",
         QStringLiteral("%1 CREATE TABLE firmware_module (id INTEGER PRIMARY KEY);").arg(QLatin1String(oldTables)), 3, 0},
        {"without meta key 1: read, the model decides",
         QStringLiteral("%1 CREATE TABLE firmware_module (id INTEGER PRIMARY KEY);"
                        "CREATE TABLE firmware2 (id INTEGER PRIMARY KEY, app, major, minor, rev, build, start_addr, image, "
                        "type, upgrade_type, eng_sample);")
                 .arg(QLatin1String(oldTables)),
         0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the counter gives each its own file name.
        KivoKCB bundle(makeFile(dir, QStringLiteral("case%1.kcb").arg(n++), c.sql));
        ASSERT_TRUE(bundle.isValid());
        QVariantHash tables;
        EXPECT_EQ(bundle.readTables(tables).code, c.code);
        // The contents are checked just for readable layouts; with code 3 no promise about the
        // dictionary is tested.
        if (c.code == 0) {
            EXPECT_EQ(tables.value("firmware").toList().size(), c.images);
            EXPECT_TRUE(tables.contains("requirement"));
        }
    }
}

// validationError() names the reason and writeTables() refuses the same dictionary. Each change
// breaks one rule and leaves the rest valid, so the expected text belongs to that rule.
TEST_F(KivoKCBTest, DictionariesThatWouldNotReadBackAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(QVariantHash&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"lowest hardware version above the highest",
         [](QVariantHash& t) {
             // Replaces the whole list, so the three valid requirements are repeated; without them
             // the images would also lack a requirement.
             t["requirement"] = QVariantList{requirement(0, 0, 5, 4), requirement(1, 0), requirement(2, 1),
                                             requirement(3, 1)};
         },
         "hardware version 5 above 4"},
        {"an image without requirement",
         [](QVariantHash& t) { t["requirement"] = QVariantList{requirement(0, 0), requirement(1, 0), requirement(2, 1)}; },
         "image 3 has no requirement"},
        {"more images than a bundle may hold",
         [](QVariantHash& t) {
             QVariantList images;
             QVariantList requirements;
             // Running up to and including the maximum makes one image too many. Each gets its
             // requirement, so the count is the only thing wrong.
             for (int i = 0; i <= Kivo::ImageCompression::maxImagesPerFile; ++i) {
                 images << image(i, "x");
                 requirements << requirement(i, 0);
             }
             t["firmware2"] = images;
             t["requirement"] = requirements;
         },
         "more than a bundle may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dictionary for each case keeps one change from reaching the next.
        QVariantHash tables = bundleTables();
        c.change(tables);
        EXPECT_TRUE(KivoKCB::validationError(tables).contains(QLatin1String(c.error)))
            << KivoKCB::validationError(tables).toStdString();
        KivoKCB bundle;
        EXPECT_FALSE(bundle.writeTables(tables));
    }
    // The unchanged tables pass, which shows that the refusals above come from the changes.
    EXPECT_TRUE(KivoKCB::validationError(bundleTables()).isEmpty());

    // A slot used twice: the database refuses it and nothing is written.
    QVariantHash twice = bundleTables();
    twice["config"] = QVariantList{row({{"id", 0}, {"slot", 1}}), row({{"id", 1}, {"slot", 1}})};
    KivoKCB bundle;
    EXPECT_FALSE(bundle.writeTables(twice));
    QVariantHash tables;
    // The bundle stays readable after the failed write, and the first configuration, valid by
    // itself, is gone too: the write succeeds or fails as a whole.
    EXPECT_EQ(bundle.readTables(tables).code, 0);
    EXPECT_TRUE(tables.value("config").toList().isEmpty());
}

TEST_F(KivoKCBTest, DamagedFileIsAnOpeningFailure)
{
    QTemporaryDir dir;
    // With the meta page damaged too, a digest cannot be read: the damage shows when the tables are.
    for (const bool withDigest : {true, false}) {
        SCOPED_TRACE(withDigest ? "with digest" : "without digest");
        const QString path = dir.filePath(withDigest ? QStringLiteral("big.kcb") : QStringLiteral("plain.kcb"));
        {
            QVariantHash tables = bundleTables();
            QVariantList blobs;
            // 300 values of 100 bytes are 30000 bytes, more than seven pages of 4096, so there are
            // pages beyond the first to damage.
            for (int i = 0; i < 300; ++i)
                blobs << row({{"id", 0x01000100 + i}, {"value", QByteArray(100, 'b')}, {"config_id", 0}});
            tables["blob"] = blobs;
            KivoKCB bundle;
            // The qualified call runs the base class's writeTables() instead of the bundle's own,
            // which gives the file without a digest.
            ASSERT_TRUE(withDigest ? bundle.writeTables(tables) : bundle.KivoSQL::writeTables(tables));
            ASSERT_TRUE(bundle.saveAs(path));
        }
        QByteArray bytes = CodecTest::readFile(path);
        // Page 2 ends at index 2 * 4096 - 1 = 8191, and the loop goes on in steps of one page.
        // Page 1 stays intact, so the file can still be opened. XOR with a non-zero value is
        // certain to change the byte.
        for (int page = 2; page * 4096 <= bytes.size(); ++page)
            bytes[page * 4096 - 1] = char(bytes[page * 4096 - 1] ^ 0x5A); // every page's nonce but page 1's
        CodecTest::writeFile(path, bytes);
        KivoKCB bundle(path);
        // The object still counts as valid after opening; the damage is reported by readTables()
        // as code 1, and isDamaged() is asked after that read.
        EXPECT_TRUE(bundle.isValid());
        QVariantHash tables;
        EXPECT_EQ(bundle.readTables(tables).code, 1);
        EXPECT_TRUE(bundle.isDamaged());
    }
}
