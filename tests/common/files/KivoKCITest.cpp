/*
 * Covers configuration images: rows written by column name, saved, and read back under camel-case
 * names or aliases, either as dictionaries or in column form. New images are filled through
 * writeTables() or through SQL on their own connection, old layouts come from SQL-made files. The
 * tests fix which tables may be absent, what a failed read or write leaves behind, and how time
 * stamps of either storage type are found. The fixture class sets the document key that files are
 * opened with, so it must be in place before an image is made.
 */
#include "tests/common/files/CodecTestSupport.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/common/files/ImageFileSupport.h"

#include "KivoCommon/files/KivoKCI.h"

#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// A column left out of the list has no entry in the row and is read back as NULL, as the asset
// without version numbers shows. A name given twice keeps its last value.
QVariantHash row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantHash hash;
    for (const auto& value : values)
        hash.insert(QString::fromLatin1(value.first), value.second);
    return hash;
}

// Time stamps of the current layout are byte strings, while old images hold integers. The length
// is explicit, so the array does not depend on a terminating zero.
const QByteArray stamp("\x01\x02\x03\x04\x05", 5);

// One row in every table, keyed by the schema's column names.
QVariantHash oneRowEach()
{
    // Several values are picked by size: the serial 0xFFFFFFF0 and the statistic 4000000000 exceed
    // a signed 32-bit integer, and 300 and 301 exceed a byte. The two rows of scalar, event_log,
    // statistic and hw_parameters are listed against their reading order, so a read without
    // sorting would show. The second event_log row leaves most columns out.
    return {
        {"scalar", QVariantList{row({{"id", 0x01000010}, {"value", -5}}), row({{"id", 0x01000020}, {"value", 7}})}},
        {"blob", QVariantList{row({{"id", 0x01800006}, {"value", QByteArray("\x01\x01\x01\x01\x03", 5)}})}},
        {"meta", QVariantList{row({{"key", 1}, {"value", 2}}), row({{"key", 4}, {"value", QByteArray("Program")}})}},
        {"node", QVariantList{row({{"node_id", 3},
                                   {"name_hw_variant", 108},
                                   {"name_module_key", 1},
                                   {"manufacture_year", 13},
                                   {"manufacture_month", 4},
                                   {"serial", uint(0xFFFFFFF0u)},
                                   {"module_type", 9},
                                   {"vi_module_key", 2},
                                   {"module_description", QStringLiteral("Power module A")},
                                   {"vi_hw_variant", 108},
                                   {"hw_version_major", 2},
                                   {"hw_version_minor", 300},
                                   {"cpu_index", 1},
                                   {"app_slots_used", 3},
                                   {"current_running_app", 1}})}},
        {"firmware", QVariantList{row({{"node_id", 3}, {"slot", 1}, {"fug_version", 2}, {"supports_fug", true},
                                       {"app_id", 22}, {"sw_version_major", 7}, {"sw_version_minor", 2},
                                       {"sw_version_rev", 1}, {"sw_version_build", 301}, {"uncommitted", false},
                                       {"not_production_release", true}, {"time_stamp", stamp}})}},
        {"assets", QVariantList{row({{"node_id", 3}, {"slot", 4}, {"app_id", 40}, {"time_stamp", stamp}})}},
        {"angle_sensor", QVariantList{row({{"node_id", 3}, {"port_prefix", 1}, {"sw_version_revision", 9},
                                           {"not_production_release", false}, {"manufacture_year", 12}})}},
        {"error_state", QVariantList{row({{"node_address", 3}, {"extra", 0}, {"code", 5}, {"subcode", 6}})}},
        {"event_log", QVariantList{row({{"log_type", 2}, {"sort_order", 1}, {"hw_variant", 60}, {"time_stamp", stamp},
                                        {"state", 5}, {"event_specific", QByteArray("\x0A\x0B", 2)}}),
                                   row({{"log_type", 1}, {"sort_order", 300}, {"manufacture_month", 2}})}},
        {"statistic", QVariantList{row({{"stat_id", 9}, {"value", uint(4000000000u)}}), row({{"stat_id", 2}, {"value", 1}})}},
        {"hw_parameters", QVariantList{row({{"id", 116}, {"node_id", 3}, {"value", 4096}}),
                                       row({{"id", 1}, {"node_id", 3}, {"value", 108}})}},
    };
}

// The names as readTables() returns them for a current image, eleven in all.
const char* const allTables[] = {"scalar", "blob",      "meta",      "node",      "firmware",     "assets",
                                 "angle_sensor", "error_state", "event_log", "statistic", "hw_parameters"};

// A new image that shows its connection's open reads.
class ScratchImage : public KivoKCI
{
public:
    // Runs on the image's own connection, so changes are seen by its next read without saving. The
    // text may hold several statements, and an empty text succeeds, which the cases that change
    // nothing use.
    bool exec(const char* sql) { return sqlite3_exec(connection(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    int busyStatements() const
    {
        int busy = 0;
        // Walks through the statements prepared on this connection, beginning with the first when
        // given null. A statement is busy once it has been stepped and neither run to its end nor
        // reset, so prepared statements that are kept for reuse do not count.
        for (sqlite3_stmt* s = sqlite3_next_stmt(connection(), nullptr); s; s = sqlite3_next_stmt(connection(), s))
            busy += sqlite3_stmt_busy(s) ? 1 : 0;
        return busy;
    }
};

} // namespace

using KivoKCITest = DocumentTest;

// A new image has its schema at once, but no path until it is opened from a file.
TEST_F(KivoKCITest, ANewImageHoldsTheElevenEmptyTables)
{
    KivoKCI image;
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(image.path().isEmpty());
    QVariantHash tables;
    ASSERT_TRUE(image.readTables(tables));
    EXPECT_EQ(tables.size(), 11);
    for (const char* table : allTables) {
        ASSERT_TRUE(tables.contains(table)) << table;
        EXPECT_TRUE(tables.value(table).toList().isEmpty()) << table;
    }
    // The two probes look at stored values, so without rows they answer "NULL". The declared type
    // comes from the schema and is known for an empty table too.
    EXPECT_EQ(image.firmwareTimeStampType(), QStringLiteral("NULL"));
    EXPECT_EQ(image.eventLogTimeStampType(), QStringLiteral("NULL"));
    EXPECT_EQ(image.columnDeclaredType("event_log", "time_stamp"), QStringLiteral("BLOB"));
}

// Writing uses the schema's names and reading gives other ones, so a dictionary that was read
// cannot be compared directly with the one written. Each renamed column is therefore looked up on
// its own.
TEST_F(KivoKCITest, WrittenRowsReadBackUnderTheirCamelCaseNamesAndAliases)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.kci"));
    {
        KivoKCI image;
        ASSERT_TRUE(image.writeTables(oneRowEach()));
        ASSERT_TRUE(image.saveAs(path));
    }
    KivoKCI image(path);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.path(), path);
    QVariantHash tables;
    ASSERT_TRUE(image.readTables(tables));
    EXPECT_EQ(tables.size(), 11);

    // Scalars by id descending, statistics and hardware parameters ascending.
    const QVariantList scalars = tables.value("scalar").toList();
    // Stops here on a wrong count, because at() below must not go past the end of the list.
    ASSERT_EQ(scalars.size(), 2);
    EXPECT_EQ(scalars.at(0).toHash().value("id").toInt(), 0x01000020);
    EXPECT_EQ(scalars.at(1).toHash().value("value").toInt(), -5);
    EXPECT_EQ(tables.value("statistic").toList().at(0).toHash().value("statId").toInt(), 2);
    EXPECT_EQ(tables.value("statistic").toList().at(1).toHash().value("value").toUInt(), 4000000000u);
    EXPECT_EQ(tables.value("hw_parameters").toList().at(0).toHash().value("nodeId").toInt(), 3);
    EXPECT_EQ(tables.value("hw_parameters").toList().at(0).toHash().value("id").toInt(), 1);
    EXPECT_EQ(tables.value("meta").toList().at(1).toHash().value("value").toByteArray(), QByteArray("Program"));

    // value(0) on an empty list gives an invalid value and so an empty row. An absent row then
    // fails the checks below without an access past the end.
    const QVariantHash node = tables.value("node").toList().value(0).toHash();
    const QStringList nodeKeys = {"id",      "nameHwVariant", "nameKey",        "manYear",        "manMonth",
                                  "manSerial", "type",        "key",            "desc",           "hwVariant",
                                  "hwVersionMajor", "hwVersionMinor", "cpuIndex", "appSlotsUsed", "currentApp"};
    // Compared as sets, since a hash has no defined order. The fifteen written columns must appear
    // as exactly these fifteen names, so a lost alias fails as well as an additional key.
    EXPECT_EQ(QSet<QString>(nodeKeys.begin(), nodeKeys.end()), QSet<QString>(node.keyBegin(), node.keyEnd()));
    EXPECT_EQ(node.value("manSerial").toUInt(), 0xFFFFFFF0u); // 32 bits, as unsigned
    EXPECT_EQ(node.value("desc").toString(), QStringLiteral("Power module A"));
    EXPECT_EQ(node.value("hwVersionMinor").toInt(), 300);

    const QVariantHash firmware = tables.value("firmware").toList().value(0).toHash();
    EXPECT_EQ(firmware.value("nodeId").toInt(), 3);
    // Written as true and read back as the integer 1, since SQLite has no boolean storage type.
    EXPECT_EQ(firmware.value("supportsFUG").toInt(), 1);
    EXPECT_EQ(firmware.value("fugVersion").toInt(), 2);
    // app_id is returned as "id", not_production_release as "prototype" and time_stamp as
    // "rawTimeStamp".
    EXPECT_EQ(firmware.value("id").toInt(), 22);
    EXPECT_EQ(firmware.value("prototype").toInt(), 1);
    EXPECT_EQ(firmware.value("swVersionBuild").toInt(), 301);
    EXPECT_EQ(firmware.value("rawTimeStamp").toByteArray(), stamp);
    const QVariantHash asset = tables.value("assets").toList().value(0).toHash();
    EXPECT_FALSE(asset.contains("supportsFUG"));
    EXPECT_EQ(asset.value("id").toInt(), 40);
    EXPECT_FALSE(asset.value("swVersionMajor").isValid()); // NULL
    const QVariantHash sensor = tables.value("angle_sensor").toList().value(0).toHash();
    EXPECT_EQ(sensor.value("swVersionRevision").toInt(), 9);
    EXPECT_EQ(sensor.value("manufactureYear").toInt(), 12);
    EXPECT_EQ(tables.value("error_state").toList().value(0).toHash().value("nodeAddress").toInt(), 3);

    const QVariantList logs = tables.value("event_log").toList();
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs.at(0).toHash().value("sortOrder").toInt(), 300); // highest first
    EXPECT_EQ(logs.at(0).toHash().value("manMonth").toInt(), 2);
    const QVariantHash event = logs.at(1).toHash();
    // The event columns have aliases as well: hw_variant is "moduleHwVariant", state is
    // "eventState" and event_specific is "eventData".
    EXPECT_EQ(event.value("moduleHwVariant").toInt(), 60);
    EXPECT_EQ(event.value("eventState").toInt(), 5);
    EXPECT_EQ(event.value("eventData").toByteArray(), QByteArray("\x0A\x0B", 2));
    EXPECT_EQ(event.value("logType").toInt(), 2);

    EXPECT_EQ(image.firmwareTimeStampType(), QStringLiteral("BLOB"));
    EXPECT_EQ(image.eventLogTimeStampType(), QStringLiteral("BLOB"));
}

TEST_F(KivoKCITest, ReadingAgainGivesTheSameTablesAndTheProbesLeaveNoReadOpen)
{
    ScratchImage image;
    QVariantHash written = oneRowEach();
    // toList() returns a copy, so the longer list has to be assigned back. The new row has an
    // integer stamp after one with a byte string, which makes the column hold both storage types.
    written["firmware"] = written["firmware"].toList() << row({{"node_id", 4}, {"slot", 1}, {"time_stamp", 9}});
    ASSERT_TRUE(image.writeTables(written));
    QVariantHash first;
    ASSERT_TRUE(image.readTables(first));
    // The storage-class probes stop after their first row.
    EXPECT_EQ(image.firmwareTimeStampType(), QStringLiteral("BLOB"));
    EXPECT_EQ(image.eventLogTimeStampType(), QStringLiteral("BLOB"));
    QHash<KivoKCI::SlotKey, qint64> firmware;
    EXPECT_TRUE(image.firmwareTimeStamps(firmware));
    // The type probe answered BLOB from the first row, and the integer stamp of node 4, slot 1 is
    // still found.
    EXPECT_EQ(firmware.value({4, 1}), 9);
    QHash<KivoKCI::LogRecordKey, qint64> events;
    EXPECT_TRUE(image.eventLogTimeStamps(events));
    QVariantHash second;
    ASSERT_TRUE(image.readTables(second));
    // The probes and stamp queries between the two reads must not change the tables or the
    // position of a later read.
    EXPECT_EQ(second, first);
    EXPECT_EQ(first.value("firmware").toList().size(), 2);
    EXPECT_EQ(image.busyStatements(), 0);
    EXPECT_TRUE(image.exec("DROP TABLE firmware; DROP TABLE event_log;")); // refused while a read of them is open
    // With its table dropped, the probe gives the same answer as for an empty table, while
    // readTables() fails because firmware is required.
    EXPECT_EQ(image.firmwareTimeStampType(), QStringLiteral("NULL"));
    QVariantHash third;
    EXPECT_FALSE(image.readTables(third));
}

TEST_F(KivoKCITest, ADuplicateKeyFailsTheWholeWrite)
{
    struct Case
    {
        const char* table;
        const char* keyColumn;
    };
    const Case cases[] = {{"node", "node_id"}, {"scalar", "id"}, {"blob", "id"}, {"meta", "key"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        QVariantHash tables = oneRowEach();
        QVariantList rows = tables.value(c.table).toList();
        // Repeats the first row unchanged, so its key occurs twice and the second insert breaks
        // the table's uniqueness.
        rows << rows.first();
        tables.insert(c.table, rows);
        KivoKCI image;
        EXPECT_FALSE(image.writeTables(tables));
        QVariantHash read;
        // The image must still be readable after the failure. All eleven tables are checked,
        // because rows of tables without a duplicate have to be undone too.
        ASSERT_TRUE(image.readTables(read));
        for (const char* table : allTables)
            EXPECT_TRUE(read.value(table).toList().isEmpty()) << table; // rolled back
    }
}

TEST_F(KivoKCITest, OldImagesReadWithTheirMetaIdsAndWholeIntegerStamps)
{
    QTemporaryDir dir;
    // The large stamps do not fit 32 bits: 4294967297 is 2^32 + 1 and 8589934593 is 2^33 + 1, and
    // either cut to 32 bits would become 1. Node 3, slot 1 occurs twice, first with 111.
    const QString rows = QStringLiteral(
        "INSERT INTO meta VALUES (1, 1), (5, x'0102030405');"
        "INSERT INTO node (node_id, serial) VALUES (3, 77);"
        "INSERT INTO firmware (node_id, slot, time_stamp) VALUES (3, 1, 111), (3, 2, 1099511627775), (3, 1, 4294967297);"
        "INSERT INTO event_log (log_type, sort_order, time_stamp) VALUES (2, 1, 5), (2, 300, 8589934593), (1, 1, 6);");
    KivoKCI image(KivoTest::makeImageFile(dir, QStringLiteral("old.kci"), KivoTest::oldImageSchemaSql() + rows));
    ASSERT_TRUE(image.isValid());
    QVariantHash tables;
    ASSERT_TRUE(image.readTables(tables));
    QStringList keys = tables.keys();
    keys.sort();
    // The four tables that the old layout lacks are left out of the result, and the read still
    // succeeds.
    EXPECT_EQ(keys, QStringList({"blob", "error_state", "event_log", "firmware", "meta", "node", "scalar"}));
    const QVariantHash meta = tables.value("meta").toList().value(1).toHash();
    EXPECT_EQ(meta.value("id").toInt(), 5);
    EXPECT_FALSE(meta.contains("key"));

    EXPECT_EQ(image.firmwareTimeStampType(), QStringLiteral("INTEGER"));
    EXPECT_EQ(image.eventLogTimeStampType(), QStringLiteral("INTEGER"));
    QHash<KivoKCI::SlotKey, qint64> firmware;
    ASSERT_TRUE(image.firmwareTimeStamps(firmware));
    // Three rows make two entries, because the key is node and slot and one pair is repeated.
    EXPECT_EQ(firmware.size(), 2);
    EXPECT_EQ(firmware.value({3, 1}), Q_INT64_C(4294967297)); // the later row
    EXPECT_EQ(firmware.value({3, 2}), Q_INT64_C(1099511627775));
    QHash<KivoKCI::LogRecordKey, qint64> events;
    ASSERT_TRUE(image.eventLogTimeStamps(events));
    // The key is log type and sort order together, so (2, 1) and (1, 1) remain separate records.
    EXPECT_EQ(events.size(), 3);
    EXPECT_EQ(events.value({2, 300}), Q_INT64_C(8589934593));
    EXPECT_EQ(events.value({2, 1}), 5);
    EXPECT_EQ(events.value({1, 1}), 6); // the error log's record of the same sort order
}

TEST_F(KivoKCITest, AMissingRequiredTableEndsReadingWithTheTablesReadSoFar)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        const char* drop;
        QStringList expected;
    };
    // The expected lists show the reading order: scalar, blob, meta and node come before firmware,
    // then error_state, then event_log. With a firmware column gone, error_state is still in the
    // file but is not read, since the first failure ends the reading.
    const Case cases[] = {
        {"no error_state", "DROP TABLE error_state;", {"blob", "firmware", "meta", "node", "scalar"}},
        {"no event_log", "DROP TABLE event_log;", {"blob", "error_state", "firmware", "meta", "node", "scalar"}},
        {"firmware without a column", "ALTER TABLE firmware DROP COLUMN slot;", {"blob", "meta", "node", "scalar"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change runs after the schema in the same SQL, on a file of its own for each case.
        KivoKCI image(KivoTest::makeImageFile(dir, QStringLiteral("case%1.kci").arg(n++),
                                              KivoTest::oldImageSchemaSql() + QLatin1String(c.drop)));
        ASSERT_TRUE(image.isValid());
        QVariantHash tables;
        // A false result does not mean an empty dictionary: the tables read before the failure
        // stay in it, so a caller has to look at the result first.
        EXPECT_FALSE(image.readTables(tables));
        QStringList keys = tables.keys();
        keys.sort();
        EXPECT_EQ(keys, c.expected);
    }
}

TEST_F(KivoKCITest, AnOptionalTableIsReadInWhateverFormTheImageHoldsItAndLeftOutOnlyWhenItCannotBe)
{
    struct Case
    {
        const char* name;
        const char* change;
        int assetRows; // -1: no "assets" in the tables read
    };
    // SQLite compares table names without regard to letter case, so renaming to capitals goes by
    // way of another name. A view serves as well as a table. With a column gone the table cannot
    // be queried in full, and it is left out as if absent, without failing the read.
    const Case cases[] = {
        {"as written", "", 1},
        {"absent", "DROP TABLE assets;", -1},
        {"named in capitals",
         "ALTER TABLE assets RENAME TO kept_assets; ALTER TABLE kept_assets RENAME TO ASSETS;", 1},
        {"a view", "ALTER TABLE assets RENAME TO kept_assets; CREATE VIEW assets AS SELECT * FROM kept_assets;", 1},
        {"without a column", "ALTER TABLE assets DROP COLUMN slot;", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchImage image;
        ASSERT_TRUE(image.exec("INSERT INTO assets (node_id, slot, app_id) VALUES (3, 1, 9);"));
        ASSERT_TRUE(image.exec(c.change));
        // The argument type selects the overload that returns columns instead of dictionaries.
        QueryTables tables;
        ASSERT_TRUE(image.readTables(tables));
        // The other ten tables are read in each case, so only "assets" makes the difference
        // between 10 and 11.
        EXPECT_EQ(tables.size(), c.assetRows < 0 ? 10 : 11);
        EXPECT_EQ(tables.contains("assets") ? tables.value("assets").rowCount() : -1, c.assetRows);
        if (c.assetRows > 0) {
            const QueryRows& assets = tables["assets"];
            // The column form uses the same aliases: the app_id 9 is found as "id".
            EXPECT_EQ(assets.value(0, assets.column("id")).toInt(), 9);
        }
    }
}

TEST_F(KivoKCITest, MetaIsReadUnderTheKeyColumnItHasAsATableOrAView)
{
    struct Case
    {
        const char* name;
        const char* change;
        const char* keyColumn;
    };
    // The column is renamed before the table, so the view built with SELECT * takes over the older
    // name. What counts is the column that meta really has, whether meta is a table or a view.
    const Case cases[] = {
        {"current", "", "key"},
        {"older", "ALTER TABLE meta RENAME COLUMN key TO id;", "id"},
        {"a view", "ALTER TABLE meta RENAME TO kept_meta; CREATE VIEW meta AS SELECT * FROM kept_meta;", "key"},
        {"an older view",
         "ALTER TABLE meta RENAME COLUMN key TO id; ALTER TABLE meta RENAME TO kept_meta;"
         "CREATE VIEW meta AS SELECT * FROM kept_meta;",
         "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchImage image;
        ASSERT_TRUE(image.exec("INSERT INTO meta VALUES (5, x'01');"));
        ASSERT_TRUE(image.exec(c.change));
        QueryTables tables;
        ASSERT_TRUE(image.readTables(tables));
        const QueryRows& meta = tables["meta"];
        ASSERT_EQ(meta.rowCount(), 1);
        EXPECT_EQ(meta.value(0, meta.column(c.keyColumn)).toInt(), 5);
        // column() gives -1 for an unknown name. The other key name must be absent, so a caller
        // can tell the two layouts apart by it.
        EXPECT_EQ(meta.column(QLatin1String(c.keyColumn) == QLatin1String("id") ? "key" : "id"), -1);
    }
}

TEST_F(KivoKCITest, AForeignFileIsNotOpenAndAnswersNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.kci"));
    CodecTest::writeFile(path, QByteArray(4096, 'x'));
    // A file that is no database and a path where no file exists have to behave alike.
    for (const QString& file : {path, dir.filePath(QStringLiteral("missing.kci"))}) {
        KivoKCI image(file);
        EXPECT_FALSE(image.isValid());
        // The containers start with an entry of their own. Its survival shows that a failed call
        // leaves the caller's data as it was, neither cleared nor extended.
        QVariantHash tables{{"kept", 1}};
        EXPECT_FALSE(image.readTables(tables));
        EXPECT_EQ(tables.size(), 1);
        EXPECT_EQ(image.firmwareTimeStampType(), QStringLiteral("NULL"));
        QHash<KivoKCI::SlotKey, qint64> stamps{{{7, 7}, 1}};
        EXPECT_FALSE(image.firmwareTimeStamps(stamps));
        EXPECT_EQ(stamps.size(), 1);
    }
}

// Reads each image twice, once in either form, and compares names, row counts and values cell by
// cell.
TEST_F(KivoKCITest, TheColumnFormHoldsTheSameRowsAsTheDictionaryWithoutTheDigestRow)
{
    QTemporaryDir dir;
    const QString current = dir.filePath(QStringLiteral("current.kci"));
    {
        KivoKCI image;
        ASSERT_TRUE(image.writeTables(oneRowEach())); // with its digest row
        ASSERT_TRUE(image.saveAs(current));
    }
    struct Case
    {
        const char* name;
        QString path;
        int metaRows;
    };
    // The written image has meta keys 1 and 4 besides its digest row, so two rows remain once that
    // row is left out. The old image has ids 100 and 5, and both are kept.
    const Case cases[] = {
        {"current layout", current, 2},
        {"old layout", KivoTest::makeImageFile(dir, QStringLiteral("old.kci"),
                                               KivoTest::oldImageSchemaSql()
                                                   + QStringLiteral("INSERT INTO meta VALUES (100, 1), (5, x'01');"
                                                                    "INSERT INTO node (node_id) VALUES (3);")),
         2}, // key 100 under the old name is no digest row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivoKCI image(c.path);
        ASSERT_TRUE(image.isValid());
        QVariantHash dictionary;
        ASSERT_TRUE(image.readTables(dictionary));
        QueryTables columns;
        ASSERT_TRUE(image.readTables(columns));
        QStringList names = columns.keys();
        names.sort();
        QStringList dictionaryNames = dictionary.keys();
        dictionaryNames.sort();
        EXPECT_EQ(names, dictionaryNames);
        EXPECT_EQ(columns.value("meta").rowCount(), c.metaRows);
        for (auto table = columns.cbegin(); table != columns.cend(); ++table) {
            SCOPED_TRACE(table.key().toStdString());
            const QueryRows& rows = table.value();
            const QVariantList listed = dictionary.value(table.key()).toList();
            // Stops on different counts, because the loop below uses the row number of one form as
            // an index into the other.
            ASSERT_EQ(rows.rowCount(), listed.size());
            for (int r = 0; r < rows.rowCount(); ++r) {
                const QVariantHash hash = listed.at(r).toHash();
                // Equal counts, together with each dictionary name being found as a column below,
                // mean that neither form has a field the other lacks.
                EXPECT_EQ(hash.size(), rows.columnCount());
                for (auto field = hash.cbegin(); field != hash.cend(); ++field) {
                    const int column = rows.column(field.key());
                    ASSERT_GE(column, 0) << field.key().toStdString();
                    EXPECT_EQ(rows.value(r, column), field.value()) << field.key().toStdString();
                }
            }
        }
    }
}
