/*
 * Checks how a system becomes a saved image, on two levels. toDict gives the content as a hash of
 * tables, each a list of row hashes, and the tests of content read those rows through rowsOf,
 * metaValue and idsOf without opening a file. The tests of saving call writeToFile and look at its
 * result, the log, the files on disk and the state the system is left in. The order of rows is
 * checked as well as their values, so code that reorders a table breaks tests here too.
 */
#include "tests/common/files/DocumentSupport.h"
#include "tests/common/system/ImageTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"
#include "tests/support/TestEnvironment.h"

#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using Kivo::PId;

// A missing table gives an invalid QVariant and so an empty list, the same as a table without
// rows. Tests that expect empty tables therefore check the number of tables separately.
QVariantList rowsOf(const QVariantHash& tables, const char* table)
{
    return tables.value(QLatin1String(table)).toList();
}

// Scans the rows in order and gives the value of the first one with this key. Without a match the
// result is an invalid QVariant, which converts to 0 or to an empty byte array, so the presence of
// a key has to be shown in another way.
QVariant metaValue(const QVariantHash& tables, int key)
{
    for (const QVariant& row : rowsOf(tables, "meta")) {
        if (row.toHash().value("key").toInt() == key)
            return row.toHash().value("value");
    }
    return {};
}

// Keeps the order of the rows and any duplicates, so that callers can check which row is last and
// how often an id occurs.
QList<uint> idsOf(const QVariantList& rows)
{
    QList<uint> ids;
    for (const QVariant& row : rows)
        ids << row.toHash().value("id").toUInt();
    return ids;
}

// The writer's own messages among those the set and the metadata log.
QStringList writerMessages(const LogCapture& log)
{
    return log.messages().filter(QStringLiteral("Kivo::System::writeToFile"));
}

// A file that can't be opened reads as empty, so a caller that compares contents must first assert
// that the bytes aren't empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using SystemImageWriter = DocumentTest;

TEST_F(SystemImageWriter, TheDictionaryHoldsTheSystemInTheElevenTables)
{
    const std::shared_ptr<Kivo::System> system = KivoTest::fullImageSystem();
    const QVariantHash tables = system->toDict();
    EXPECT_EQ(tables.size(), 11);

    // Meta keys 1 to 7 in order.
    const QVariantList meta = rowsOf(tables, "meta");
    // An assertion that stops the test, because the loop below indexes seven rows. The loop also
    // proves that each key exists, which the checks for a value of 0 can't do alone.
    ASSERT_EQ(meta.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(meta.at(i).toHash().value("key").toInt(), i + 1);
    EXPECT_EQ(metaValue(tables, 1).toInt(), 2);
    EXPECT_EQ(metaValue(tables, 2).toByteArray().size(), 5);
    EXPECT_EQ(metaValue(tables, 4).toByteArray(), system->diagnosticsParameterText().toUtf8());
    EXPECT_EQ(metaValue(tables, 5).toByteArray(), toPackedTimestamp(KivoTest::imageReadTime()));
    EXPECT_EQ(metaValue(tables, 6).toInt(), 3);
    EXPECT_EQ(metaValue(tables, 7).toInt(), 0);

    // Every stored parameter once, no virtual one; the NAPI row last.
    const std::shared_ptr<Kivo::ParameterSet> set = system->parameterSet();
    int stored = 0;
    for (const auto& parameter : set->parameters())
        stored += parameter->pid().isVirtual() ? 0 : 1;
    const QList<uint> blobIds = idsOf(rowsOf(tables, "blob"));
    const QList<uint> scalarIds = idsOf(rowsOf(tables, "scalar"));
    ASSERT_FALSE(blobIds.isEmpty());
    // A full id carries the prefix in its top byte and the base id in the lower 24 bits: prefix 1
    // and base id 0x800006 give 0x01800006.
    EXPECT_EQ(blobIds.last(), 0x01800006u);
    EXPECT_EQ(blobIds.count(0x01800006u), 1);
    EXPECT_EQ(rowsOf(tables, "blob").last().toHash().value("value").toByteArray(), set->napiTableBytes());
    // The NAPI row is written even when the set has no such parameter, which makes one row more
    // than there are stored parameters. If the set holds 0x800006 on prefix 1 itself, that
    // parameter is already counted and nothing is added.
    EXPECT_EQ(scalarIds.size() + blobIds.size(), stored + (set->findParameter(PId(0x800006, 1, false)) ? 0 : 1));
    // Together with the total above, this shows that the split between the two tables follows the
    // data type: no id in the scalar table may belong to a blob parameter.
    for (const uint id : scalarIds)
        EXPECT_FALSE(set->findParameter(PId::fromFullId(id, false))->metaData().dataType == Enums::DataType_Blob);

    // The statistic without a definition is left out; values unsigned.
    const QVariantList statistics = rowsOf(tables, "statistic");
    ASSERT_EQ(statistics.size(), 2);
    // 0xFFFFFFFE has the same 32 bits as -2, so a value with the top bit set must come out as a
    // large positive number.
    EXPECT_EQ(statistics.at(1).toHash().value("value").toUInt(), 0xFFFFFFFEu);

    // Event log, then error log; no configuration log below log feature 2.
    const QVariantList logs = rowsOf(tables, "event_log");
    ASSERT_EQ(logs.size(), 3);
    EXPECT_EQ(logs.at(0).toHash().value("log_type").toInt(), 2);
    EXPECT_EQ(logs.at(0).toHash().value("sort_order").toInt(), 1);
    EXPECT_EQ(logs.at(2).toHash().value("log_type").toInt(), 1);
    const QVariantHash event = logs.at(0).toHash();
    EXPECT_EQ(event.value("state").toInt(), 5);
    EXPECT_EQ(event.value("serial").toUInt(), 0xF000000Au);
    EXPECT_EQ(event.value("event_specific").toByteArray(), QByteArray("\x0A\x0A", 2));
    EXPECT_EQ(event.value("time_stamp").toByteArray(),
              toPackedTimestamp(utcDateTimeFromParts(400000000, 250)));

    // The error whose node is gone is left out.
    const QVariantList errors = rowsOf(tables, "error_state");
    ASSERT_EQ(errors.size(), 1);
    // Compares the whole row, so an additional or a missing column fails just as a wrong value
    // does.
    EXPECT_EQ(errors.at(0).toHash(),
              QVariantHash({{"node_address", 1}, {"extra", 0}, {"code", 3}, {"subcode", 1}}));

    // Nodes with their slots; a zero-version slot is written too.
    const QVariantList nodes = rowsOf(tables, "node");
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes.at(0).toHash().value("module_description").toString(), QStringLiteral("PwrB"));
    EXPECT_EQ(nodes.at(1).toHash().value("module_description").toString(), QStringLiteral("Test module"));
    EXPECT_EQ(nodes.at(0).toHash().value("hw_version_minor").toInt(), 513);
    EXPECT_EQ(nodes.at(0).toHash().value("name_module_key").toInt(), 2);
    const QVariantList firmware = rowsOf(tables, "firmware");
    ASSERT_EQ(firmware.size(), 4);
    EXPECT_EQ(firmware.at(2).toHash().value("sw_version_major").toInt(), 0);
    EXPECT_EQ(firmware.at(3).toHash().value("node_id").toInt(), 2);
    EXPECT_EQ(rowsOf(tables, "assets").size(), 2);
    // The column must be absent from the row, not merely empty.
    EXPECT_FALSE(rowsOf(tables, "assets").at(0).toHash().contains("supports_fug"));
    EXPECT_EQ(rowsOf(tables, "angle_sensor").size(), 1);
    const QVariantList hardware = rowsOf(tables, "hw_parameters");
    ASSERT_EQ(hardware.size(), 2);
    EXPECT_EQ(hardware.at(1).toHash().value("value").toUInt(), 0xFFFFFFFFu);
}

TEST_F(SystemImageWriter, TheConfigurationLogGoesInOnlyAtLogFeatureVersion2)
{
    const std::shared_ptr<Kivo::System> system = KivoTest::fullImageSystem();
    // Version 3 shows that the writer tests for exactly 2 and not for 2 or higher. The same system
    // is used for all three, so the rows must also disappear again after version 2.
    for (const int version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        KivoTest::setLogFeatureVersion(*system, uint8_t(version));
        const QVariantList logs = rowsOf(system->toDict(), "event_log");
        ASSERT_EQ(logs.size(), version == 2 ? 4 : 3);
        if (version == 2) {
            EXPECT_EQ(logs.last().toHash().value("log_type").toInt(), 3);
        }
    }
}

TEST_F(SystemImageWriter, NoDiagnosticsReadGivesAnEmptyMeta5AndNoSetNoParameters)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    const QVariantHash tables = system->toDict();
    EXPECT_EQ(tables.size(), 11);
    const QVariant stamp = metaValue(tables, 5);
    // The type is checked as well as the content, because an invalid QVariant would also convert
    // to an empty byte array.
    EXPECT_EQ(stamp.type(), QVariant::ByteArray);
    EXPECT_TRUE(stamp.toByteArray().isEmpty());
    EXPECT_TRUE(rowsOf(tables, "scalar").isEmpty());
    EXPECT_TRUE(rowsOf(tables, "blob").isEmpty());
    EXPECT_EQ(rowsOf(tables, "meta").size(), 7);
}

// With only an invalid set present, its parameters go into the tables as those of an installed set
// would, and the NAPI row is added to them.
TEST_F(SystemImageWriter, TheInvalidSetIsWrittenWhenNoSetIsInstalled)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::chairValueSet(Kivo::Napis::vosk2NapiTable());
    ASSERT_TRUE(set);
    system->setInvalidParameterSet(set);
    const QList<uint> ids = idsOf(rowsOf(system->toDict(), "blob"));
    EXPECT_TRUE(ids.contains(0x01800001u));
    EXPECT_TRUE(ids.contains(0x01800006u));
}

// The NAPI row depends on which parameters the set holds on prefix 1. With 0x800001 there the row
// is 0x01800006, with only 0x3FF080 it is 0x013FF082, and if both are there 0x800001 decides. With
// neither on prefix 1 no row is written, and a parameter 0x800006 in the set doesn't lead to a
// second row.
TEST_F(SystemImageWriter, TheNapiRowFollowsTheSetsLayout)
{
    KivoTest::sampleQdx();
    struct Case
    {
        const char* name;
        std::vector<PId> ids;
        std::vector<uint> napiRows; // blob rows of base id 0x800006 or 0x3FF082
    };
    const Case cases[] = {
        {"system name 0x800001", {PId(0x800001, 1, false)}, {0x01800006u}},
        {"only 0x3FF080", {PId(0x3FF080, 1, false)}, {0x013FF082u}},
        {"neither", {PId(0x800002, 1, false)}, {}},
        {"both", {PId(0x800001, 1, false), PId(0x3FF080, 1, false)}, {0x01800006u}},
        {"0x800001 elsewhere than prefix 1", {PId(0x800001, 2, false)}, {}},
        {"a blob 0x800006 of its own", {PId(0x800001, 1, false), PId(0x800006, 1, false)}, {0x01800006u}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first core version: the only one that still defines 0x3FF080.
        const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(Kivo::Napis::vosk1NapiTable());
        ASSERT_TRUE(set);
        for (const PId& id : c.ids)
            ASSERT_TRUE(set->addParameterById(id));
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        // Installed as the invalid set, which toDict writes as long as there is no other.
        system->setInvalidParameterSet(set);
        const QVariantList blobs = rowsOf(system->toDict(), "blob");
        std::vector<uint> napiRows;
        for (const QVariant& row : blobs) {
            const uint id = row.toHash().value("id").toUInt();
            // The mask drops the prefix, so a NAPI row on a wrong prefix is collected too and
            // fails the comparison: 0x02800006 would also match 0x800006.
            if ((id & 0xFFFFFFu) == 0x800006u || (id & 0xFFFFFFu) == 0x3FF082u)
                napiRows.push_back(id);
        }
        EXPECT_EQ(napiRows, c.napiRows);
        // Saving must succeed for each layout, including those that have no NAPI row. The counter
        // gives each case a file of its own.
        EXPECT_TRUE(system->writeToFile(dir.filePath(QStringLiteral("napi%1.kci").arg(n++))));
    }
}

TEST_F(SystemImageWriter, AnEditedValueIsWrittenAsEdited)
{
    const std::shared_ptr<Kivo::System> system = KivoTest::fullImageSystem();
    const std::shared_ptr<Kivo::ParameterSet> set = system->parameterSet();
    std::shared_ptr<Kivo::Parameter> edited;
    for (const auto& parameter : set->parameters()) {
        if (!parameter->pid().isVirtual() && parameter->metaData().dataType == Enums::DataType_Blob
            && parameter->pid().baseId() == 0x800001) {
            edited = parameter;
        }
    }
    ASSERT_TRUE(edited);
    // The parameter is the object the set itself holds, so the edit is seen by toDict without
    // installing the set again.
    edited->setBlobValue(QByteArray("Edited name"));
    for (const QVariant& row : rowsOf(system->toDict(), "blob")) {
        if (row.toHash().value("id").toUInt() == 0x01800001u) {
            EXPECT_EQ(row.toHash().value("value").toByteArray(), QByteArray("Edited name"));
        }
    }
}

// Goes through three ways to fail, each with its own message. Every block has its own LogCapture,
// so a message from one can't satisfy the check of the next. The messages are compared as whole
// text, including the number after the @ sign.
TEST_F(SystemImageWriter, FailedWritesSayWhyAndLeaveTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("kept.kci"));
    const std::shared_ptr<Kivo::System> system = KivoTest::fullImageSystem();
    ASSERT_TRUE(system->writeToFile(target));
    const QByteArray before = fileBytes(target);
    ASSERT_FALSE(before.isEmpty());

    {
        const std::shared_ptr<Kivo::System> unnamed = Kivo::System::create();
        LogCapture log;
        // An empty argument means the system's own path, and a new system has none, so no target
        // is left.
        EXPECT_FALSE(unnamed->writeToFile(QString()));
        EXPECT_EQ(writerMessages(log), QStringList{QStringLiteral("Kivo::System::writeToFile@1370 filename is empty")});
    }
    {
        system->addNode(KivoTest::node(1, 777)); // a second node 1
        LogCapture log;
        EXPECT_FALSE(system->writeToFile(target));
        EXPECT_EQ(writerMessages(log), QStringList{QStringLiteral("Kivo::System::writeToFile@1383 could not write kci file")});
        // The failure happens while the image is being written, and the earlier file must still be
        // there byte for byte.
        EXPECT_EQ(fileBytes(target), before);
    }
    {
        LogCapture log;
        // Uses a fresh system, since the one above now holds two nodes with id 1 and would fail
        // before the save to the missing folder is reached.
        EXPECT_FALSE(KivoTest::fullImageSystem()->writeToFile(dir.filePath(QStringLiteral("no/such/folder.kci"))));
        EXPECT_EQ(writerMessages(log),
                  QStringList{QStringLiteral("Kivo::System::writeToFile@1388 could not save the kci file")});
    }
    // Neither failed write may leave a temporary or partial file beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.kci")});
}

// For a file system, writing is a save: it takes over the target as its path and is no longer
// dirty. For a remote chair, writing only exports: name, path and dirty state stay as they were,
// since the changed values haven't reached the chair.
TEST_F(SystemImageWriter, OnlyAFileSystemMovesToTheTargetAndTakesItsValuesAsSaved)
{
    QTemporaryDir dir;
    for (const bool isFile : {true, false}) {
        SCOPED_TRACE(isFile);
        const std::shared_ptr<Kivo::System> system = KivoTest::fullImageSystem();
        if (!isFile)
            system->setRemoteChair(QStringLiteral("02:11:22:33:44:55"), QStringLiteral("Chair"));
        system->setPath(dir.filePath(QStringLiteral("old.kci")));
        const std::shared_ptr<Kivo::ParameterSet> set = system->parameterSet();
        set->parameters().front()->setToDefault();
        set->findParameter(PId(0x800001, 1, false))->setBlobValue(QByteArray("Changed"));
        ASSERT_TRUE(system->isDirty());
        // Created after the edits, which may emit nameChanged themselves, so that it counts only
        // what writeToFile causes.
        QSignalSpy names(system.get(), &Kivo::System::nameChanged);
        const QString target = dir.filePath(isFile ? QStringLiteral("file.kci") : QStringLiteral("chair.kci"));
        ASSERT_TRUE(system->writeToFile(target));
        EXPECT_TRUE(QFile::exists(target));
        if (isFile) {
            EXPECT_EQ(system->path(), target);
            EXPECT_FALSE(system->isDirty());
            // Only a lower limit, because a change of the dirty state emits nameChanged as well.
            EXPECT_GE(names.count(), 1);
            // The own path is the target of a save without one.
            EXPECT_TRUE(system->writeToFile(QString()));
        } else {
            EXPECT_TRUE(system->path().isEmpty());
            EXPECT_EQ(system->name(), QStringLiteral("Chair"));
            EXPECT_TRUE(system->isDirty());
            EXPECT_EQ(names.count(), 0);
        }
    }
}
