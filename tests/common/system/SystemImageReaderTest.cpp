#include "tests/common/files/DocumentSupport.h"
#include "tests/common/files/ImageFileSupport.h"
#include "tests/common/system/ImageTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/ImageRowValues.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <tuple>

namespace {

using Kivo::PId;

auto slotFields(const Kivo::AppSlot& s)
{
    return std::make_tuple(s.slot, s.flags, s.supportsFug, s.fugVersion, s.applicationId, s.major, s.minor, s.revision,
                           s.build, s.timeStampSeconds, s.timeStampMilliseconds, s.uncommitted,
                           s.notProductionRelease);
}

auto sensorFields(const Kivo::AngleSensor& s)
{
    return std::make_tuple(s.portPrefix, s.protocolVersion, s.softwareMajor, s.softwareMinor, s.softwareRevision,
                           s.notProductionRelease, s.hardwareVariant, s.hardwareMajor, s.hardwareMinor,
                           s.manufactureYear, s.manufactureMonth, s.serial);
}

auto recordFields(const Kivo::EventLogRecord& r)
{
    return std::make_tuple(r.hasTimeStamp, r.seconds, r.milliseconds, r.hardwareVariant, r.moduleKey,
                           r.manufactureYear, r.manufactureMonth, r.serial, r.shown, r.firstPowerUp, r.clockSet, r.code,
                           r.subcode, r.data);
}

QVariantHash row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantHash hash;
    for (const auto& value : values)
        hash.insert(QString::fromLatin1(value.first), value.second);
    return hash;
}

QString writeImage(const QTemporaryDir& dir, const QString& name, const QVariantHash& tables)
{
    const QString path = dir.filePath(name);
    KivoKCI image;
    EXPECT_TRUE(image.writeTables(tables));
    EXPECT_TRUE(image.saveAs(path));
    return path;
}

// The tables of a system holding only the chair-value set.
QVariantHash configurationTables()
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    system->setParameterSet(KivoTest::chairValueSet(Kivo::Napis::vosk2NapiTable()));
    return system->toDict();
}

void replaceRows(QVariantHash& tables, const char* table, const QVariantList& rows)
{
    tables.insert(QLatin1String(table), rows);
}

QVariantList withoutNapiRow(const QVariantList& blobs)
{
    QVariantList kept;
    for (const QVariant& blob : blobs) {
        if ((blob.toHash().value("id").toUInt() & 0xFFFFFFu) != 0x800006u)
            kept << blob;
    }
    return kept;
}

} // namespace

using SystemImageReader = DocumentTest;

TEST_F(SystemImageReader, ARoundTripKeepsTheSystemButForTheStatedDifferences)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.kci"));
    const std::shared_ptr<Kivo::System> written = KivoTest::fullImageSystem();
    KivoTest::setLogFeatureVersion(*written, 2); // the configuration log is written...
    const std::shared_ptr<Kivo::ParameterSet> source = written->parameterSet();
    std::shared_ptr<Kivo::Parameter> edited = source->findParameter(PId(0x800001, 1, false));
    ASSERT_TRUE(edited);
    edited->setBlobValue(QByteArray("Edited, unsaved"));
    ASSERT_TRUE(written->writeToFile(path));

    const std::shared_ptr<Kivo::System> read = Kivo::System::create();
    QSignalSpy attempted(read.get(), &Kivo::System::readAttemptedChanged);
    ASSERT_TRUE(read->openFile(path));
    EXPECT_EQ(attempted.count(), 1);
    EXPECT_TRUE(read->isFile());
    EXPECT_EQ(read->path(), path);
    EXPECT_EQ(read->name(), QStringLiteral("round.kci"));

    // Program: every stored value, the edited one as edited; virtual ones rebuilt by the set.
    const std::shared_ptr<Kivo::ParameterSet> set = read->parameterSet();
    ASSERT_TRUE(set);
    EXPECT_FALSE(read->invalidParameterSet());
    EXPECT_EQ(set->napiTable(), source->napiTable());
    int stored = 0;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : source->parameters()) {
        if (parameter->pid().isVirtual())
            continue;
        ++stored;
        const std::shared_ptr<Kivo::Parameter> copy = set->findParameter(parameter->pid());
        ASSERT_TRUE(copy) << parameter->pid().fullId();
        EXPECT_EQ(copy->wordValue().raw(), parameter->wordValue().raw()) << parameter->pid().fullId();
        EXPECT_EQ(copy->blobValue(), parameter->blobValue()) << parameter->pid().fullId();
    }
    EXPECT_GT(stored, 10);
    EXPECT_EQ(set->findParameter(PId(0x800001, 1, false))->blobValue(), QByteArray("Edited, unsaved"));

    // Diagnostics values.
    EXPECT_EQ(read->diagnosticsReadTime(), KivoTest::imageReadTime());
    EXPECT_EQ(read->diagnosticsParameterText(), written->diagnosticsParameterText());
    EXPECT_EQ(read->diagnosticsErrorState(), 3);

    // Nodes, with what the table does not hold reset.
    const Kivo::System::Nodes before = written->nodeSnapshot();
    const Kivo::System::Nodes after = read->nodeSnapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        const Kivo::Node& a = *before[i];
        const Kivo::Node& b = *after[i];
        EXPECT_EQ(std::make_tuple(a.nodeId(), a.cpuIndex(), a.nameHardwareVariant(), a.nameModuleKey(),
                                  a.manufactureYear(), a.manufactureMonth(), a.serial()),
                  std::make_tuple(b.nodeId(), b.cpuIndex(), b.nameHardwareVariant(), b.nameModuleKey(),
                                  b.manufactureYear(), b.manufactureMonth(), b.serial()));
        EXPECT_EQ(b.nmSupported(), 0);
        EXPECT_EQ(std::make_tuple(a.moduleType(), a.moduleKey(), a.hardwareVariant(), a.hardwareVersionMajor(),
                                  a.hardwareVersionMinor(), a.appSlotsUsed(), a.currentRunningApp()),
                  std::make_tuple(b.moduleType(), b.moduleKey(), b.hardwareVariant(), b.hardwareVersionMajor(),
                                  b.hardwareVersionMinor(), b.appSlotsUsed(), b.currentRunningApp()));
        ASSERT_EQ(b.firmwareSlots().size(), a.firmwareSlots().size());
        for (size_t s = 0; s < a.firmwareSlots().size(); ++s) {
            Kivo::AppSlot expected = a.firmwareSlots()[s];
            expected.flags = (expected.major | expected.minor | expected.revision | expected.build) != 0 ? 1 : 0;
            EXPECT_EQ(slotFields(b.firmwareSlots()[s]), slotFields(expected)) << s;
        }
        ASSERT_EQ(b.assets().size(), a.assets().size());
        for (size_t s = 0; s < a.assets().size(); ++s) {
            Kivo::AppSlot expected = a.assets()[s];
            expected.supportsFug = 0;
            expected.fugVersion = 0;
            expected.flags = 1;
            EXPECT_EQ(slotFields(b.assets()[s]), slotFields(expected)) << s;
        }
        ASSERT_EQ(b.angleSensors().size(), a.angleSensors().size());
        for (size_t s = 0; s < a.angleSensors().size(); ++s)
            EXPECT_EQ(sensorFields(b.angleSensors()[s]), sensorFields(a.angleSensors()[s]));
        std::vector<std::pair<uint, uint>> hardwareBefore;
        std::vector<std::pair<uint, uint>> hardwareAfter;
        for (const auto& p : a.hardwareParameters())
            hardwareBefore.emplace_back(p->id(), p->rawValue());
        for (const auto& p : b.hardwareParameters())
            hardwareAfter.emplace_back(p->id(), p->rawValue());
        std::sort(hardwareBefore.begin(), hardwareBefore.end());
        EXPECT_EQ(hardwareAfter, hardwareBefore); // read back by id
    }
    EXPECT_EQ(after[0]->versionInfo()->description, QStringLiteral("PwrB"));
    EXPECT_EQ(after[1]->versionInfo()->description, QStringLiteral("Test module"));
    EXPECT_EQ(after[0]->firmwareSlots()[2].flags, 0); // all version parts 0

    // Active errors: the one whose node had gone is not stored.
    ASSERT_EQ(read->activeErrors()->size(), 1u);
    EXPECT_EQ(read->activeErrors()->at(0)->node(), after[0]);
    EXPECT_EQ(read->activeErrors()->at(0)->rawCode(), 0x0103);

    // Logs: ...but not read back.
    const auto sameLog = [](const Container<Kivo::SystemLog>& a, const Container<Kivo::SystemLog>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a.at(i)->sortOrder(), b.at(i)->sortOrder());
            EXPECT_EQ(recordFields(a.at(i)->record()), recordFields(b.at(i)->record()));
        }
    };
    sameLog(*written->eventLog(), *read->eventLog());
    sameLog(*written->errorLog(), *read->errorLog());
    EXPECT_TRUE(read->configurationLog()->isEmpty());
    EXPECT_EQ(read->events()->size(), 3u);

    // Statistics: the one without a definition is not stored.
    ASSERT_EQ(read->statistics()->size(), 2u);
    std::vector<std::pair<uint32_t, uint32_t>> statistics;
    for (const auto& statistic : read->statistics()->snapshot())
        statistics.emplace_back(statistic->id(), statistic->rawValue());
    std::sort(statistics.begin(), statistics.end());
    EXPECT_EQ(statistics, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 12345}, {2, 0xFFFFFFFEu}}));
}

TEST_F(SystemImageReader, TheNapiRowIsFoundByItsBaseIdAndItsAbsenceMeansTheDefaultTable)
{
    QTemporaryDir dir;
    const QVariantHash tables = configurationTables();
    const QVariantList blobs = tables.value("blob").toList();
    const QByteArray vosk2 = *Kivo::Napis::vosk2NapiTable().writableBytes();
    struct Case
    {
        const char* name;
        QVariantList napiRows;
        bool opens;
        KivoComms::Blobs::NapiTableData table;
    };
    const Case cases[] = {
        {"on prefix 1", {row({{"id", 0x01800006}, {"value", vosk2}})}, true, Kivo::Napis::vosk2NapiTable()},
        {"on prefix 0", {row({{"id", 0x00800006}, {"value", vosk2}})}, true, Kivo::Napis::vosk2NapiTable()},
        {"the old id", {row({{"id", 0x013FF082}, {"value", vosk2}})}, true, Kivo::Napis::vosk2NapiTable()},
        {"none", {}, true, Kivo::Napis::vosk1NapiTable()},
        {"not decodable", {row({{"id", 0x01800006}, {"value", QByteArray("\x01\x05\x07", 3)}})}, false, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantHash image = tables;
        replaceRows(image, "blob", withoutNapiRow(blobs) + c.napiRows);
        replaceRows(image, "node", {row({{"node_id", 4}, {"serial", 9}})});
        replaceRows(image, "event_log", {row({{"log_type", 2}, {"sort_order", 0}})});
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        EXPECT_EQ(system->openFile(writeImage(dir, QStringLiteral("napi%1.kci").arg(n++), image)), c.opens);
        EXPECT_TRUE(system->readAttempted());
        EXPECT_EQ(system->nodes()->size(), 1u); // read whatever becomes of the program
        EXPECT_EQ(system->eventLog()->size(), 1u);
        if (c.opens) {
            ASSERT_TRUE(system->parameterSet() || system->invalidParameterSet());
            const auto set = system->parameterSet() ? system->parameterSet() : system->invalidParameterSet();
            EXPECT_EQ(set->napiTable(), c.table);
        } else {
            EXPECT_FALSE(system->parameterSet());
            EXPECT_FALSE(system->invalidParameterSet());
        }
    }
}

TEST_F(SystemImageReader, AConfigurationOnlyImageOpensWithItsSetAlone)
{
    QTemporaryDir dir;
    QVariantHash tables = configurationTables();
    QVariantList meta;
    for (const QVariant& value : tables.value("meta").toList()) {
        const int key = value.toHash().value("key").toInt();
        if (key == 1 || key == 2 || key == 3 || key == 7)
            meta << value;
    }
    replaceRows(tables, "meta", meta);
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    ASSERT_TRUE(system->openFile(writeImage(dir, QStringLiteral("config.kci"), tables)));
    EXPECT_TRUE(system->parameterSet());
    EXPECT_TRUE(system->nodes()->isEmpty());
    EXPECT_TRUE(system->events()->isEmpty());
    EXPECT_TRUE(system->statistics()->isEmpty());
    EXPECT_FALSE(system->diagnosticsReadTime().isValid());
}

TEST_F(SystemImageReader, RowsFollowTheirNodesAndOddRowsAreDroppedOrDefaulted)
{
    QTemporaryDir dir;
    const QByteArray stamp = toPackedTimestamp(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9, 10), Qt::UTC));
    // Two node rows of id 3: only a file of another writer has them.
    const QString foreign = KivoTest::makeImageFile(
        dir, QStringLiteral("foreign.kci"),
        KivoTest::oldImageSchemaSql()
            + QStringLiteral(
                  "INSERT INTO node (node_id, serial, module_description) VALUES (3, 100, x'4142'), (3, 200, 'Second');"
                  "INSERT INTO firmware (node_id, slot, sw_version_build, time_stamp) VALUES (3, 1, 5, x'%1'),"
                  " (8, 1, 0, NULL), (3, 2, 0, x'010203');"
                  "CREATE TABLE hw_parameters (id INTEGER, node_id INTEGER, value INTEGER);"
                  "INSERT INTO hw_parameters VALUES (65652, 3, 7), (1, 8, 1);"
                  "INSERT INTO error_state (node_address, code) VALUES (3, 1), (8, 2);"
                  "INSERT INTO event_log (log_type, sort_order, time_stamp, code) VALUES (3, 5, x'0102030405', 1),"
                  " (7, 6, NULL, 1), (2, 4, x'01', 511), (1, 3, 'text', 'text');")
                  .arg(QString::fromLatin1(stamp.toHex())));
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    system->openFile(foreign);
    EXPECT_TRUE(system->readAttempted());
    const Kivo::System::Nodes nodes = system->nodeSnapshot();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->serial(), 100u);
    EXPECT_EQ(nodes[0]->versionInfo()->description, QStringLiteral("AB")); // UTF-8 bytes read as text
    for (const auto& node : nodes) {
        ASSERT_EQ(node->firmwareSlots().size(), 2u); // node 8's row is dropped
        EXPECT_EQ(node->firmwareSlots()[0].build, 5);
        EXPECT_EQ(node->firmwareSlots()[0].flags, 1);
        EXPECT_EQ(utcDateTimeFromParts(node->firmwareSlots()[0].timeStampSeconds,
                                       node->firmwareSlots()[0].timeStampMilliseconds),
                  QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9, 10), Qt::UTC));
        EXPECT_EQ(node->firmwareSlots()[1].timeStampSeconds, 0u); // 3 bytes: the epoch
        EXPECT_EQ(node->firmwareSlots()[1].flags, 0);
        ASSERT_EQ(node->hardwareParameters().size(), 1u);
        EXPECT_EQ(node->hardwareParameters()[0]->id(), 0x74u); // the low 16 bits
    }
    EXPECT_EQ(nodes[0]->hardwareParameters()[0], nodes[1]->hardwareParameters()[0]); // one shared object
    ASSERT_EQ(system->activeErrors()->size(), 2u);
    EXPECT_EQ(system->activeErrors()->at(0)->node(), nodes[0]);
    EXPECT_FALSE(system->activeErrors()->at(1)->node());
    ASSERT_EQ(system->eventLog()->size(), 1u); // types 3 and 7 skipped
    EXPECT_TRUE(system->configurationLog()->isEmpty());
    const Kivo::EventLogRecord& record = system->eventLog()->at(0)->record();
    EXPECT_EQ(record.code, 0xFF);
    EXPECT_EQ(utcDateTimeFromParts(record.seconds, record.milliseconds),
              QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC));
    ASSERT_EQ(system->errorLog()->size(), 1u);
    EXPECT_EQ(system->errorLog()->at(0)->record().code, 0); // a text where a number belongs reads 0
}

TEST_F(SystemImageReader, MetaValuesApplyOnlyInTheirFormAndOldMetaRowsNotAtAll)
{
    QTemporaryDir dir;
    const QDateTime time(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC);
    struct Case
    {
        const char* name;
        QVariantList meta;
        QString text;
        QDateTime readTime;
        int errorState;
    };
    const Case cases[] = {
        {"current values",
         {row({{"key", 4}, {"value", QByteArray("Program \xC3\xBC")}}), row({{"key", 5}, {"value", toPackedTimestamp(time)}}),
          row({{"key", 6}, {"value", 0x1F3}})},
         QStringLiteral("Program \u00fc"), time, 0xF3},
        {"a short time and a blob for a number",
         {row({{"key", 5}, {"value", QByteArray("\x01\x02", 2)}}), row({{"key", 6}, {"value", QByteArray("\x04")}})},
         QString(), QDateTime(), 0},
        {"an empty time (no diagnostics read)", {row({{"key", 5}, {"value", QByteArray("", 0)}})}, QString(),
         QDateTime(), 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantHash tables = configurationTables();
        replaceRows(tables, "meta", c.meta);
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        ASSERT_TRUE(system->openFile(writeImage(dir, QStringLiteral("meta%1.kci").arg(n++), tables)));
        EXPECT_EQ(system->diagnosticsParameterText(), c.text);
        EXPECT_EQ(system->diagnosticsReadTime(), c.readTime);
        EXPECT_EQ(system->diagnosticsErrorState(), c.errorState);
    }

    const std::shared_ptr<Kivo::System> old = Kivo::System::create();
    old->openFile(KivoTest::makeImageFile(
        dir, QStringLiteral("old-meta.kci"),
        KivoTest::oldImageSchemaSql() + QStringLiteral("INSERT INTO meta VALUES (4, x'41'), (5, x'0102030405'), (6, 9);")));
    EXPECT_TRUE(old->readAttempted());
    EXPECT_TRUE(old->diagnosticsParameterText().isEmpty());
    EXPECT_FALSE(old->diagnosticsReadTime().isValid());
    EXPECT_EQ(old->diagnosticsErrorState(), 0);
}

TEST_F(SystemImageReader, OldIntegerStampsAreTheirFiveLowBytes)
{
    QTemporaryDir dir;
    // 0xAB_0102030405: the byte above the five is not part of the stamp.
    const qint64 big = Q_INT64_C(0xAB0102030405);
    const QByteArray packed("\x01\x02\x03\x04\x05", 5);
    QDateTime expected = makeUtcDateTime();
    fromPackedTimestamp(expected, packed);
    const QString path = KivoTest::makeImageFile(
        dir, QStringLiteral("old.kci"),
        KivoTest::oldImageSchemaSql()
            + QStringLiteral("INSERT INTO node (node_id, serial) VALUES (3, 1);"
                             "INSERT INTO firmware (node_id, slot, sw_version_major, time_stamp) VALUES (3, 1, 1, %1),"
                             " (3, 2, 1, x'0102030405'), (3, 1, 1, %1);"
                             "INSERT INTO event_log (log_type, sort_order, time_stamp) VALUES (2, 300, %1), (2, 44, 7);")
                  .arg(big));
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    system->openFile(path);
    const Kivo::System::Nodes nodes = system->nodeSnapshot();
    ASSERT_EQ(nodes.size(), 1u);
    const std::vector<Kivo::AppSlot> applications = nodes[0]->firmwareSlots();
    ASSERT_EQ(applications.size(), 3u);
    EXPECT_EQ(utcDateTimeFromParts(applications[0].timeStampSeconds, applications[0].timeStampMilliseconds), expected);
    EXPECT_EQ(applications[1].timeStampSeconds, 0u); // a blob in an integer table: not in the map, five zeros
    ASSERT_EQ(system->eventLog()->size(), 2u);
    EXPECT_EQ(system->eventLog()->at(0)->sortOrder(), 300); // the whole sort order
    EXPECT_EQ(system->eventLog()->at(0)->dateTime(), expected);
    EXPECT_EQ(system->eventLog()->at(1)->record().milliseconds, 7);
}

TEST_F(SystemImageReader, OldIntegerStampsStayWithTheirOwnLogWhenBothLogsShareSortOrders)
{
    QTemporaryDir dir;
    // Each log numbers its records from 0, so both hold sort orders 0 and 1;
    // the error log's rows come last, as a later row would win a shared key.
    const QString path = KivoTest::makeImageFile(
        dir, QStringLiteral("two-logs.kci"),
        KivoTest::oldImageSchemaSql()
            + QStringLiteral("INSERT INTO event_log (log_type, sort_order, time_stamp) VALUES"
                             " (2, 0, 100), (2, 1, 101), (1, 0, 200), (1, 1, 201);"));
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    system->openFile(path);
    struct Expected
    {
        const char* log;
        std::shared_ptr<Container<Kivo::SystemLog>> entries;
        uint16_t milliseconds[2]; // sort order 1, then 0
    };
    const Expected logs[] = {{"event log", system->eventLog(), {101, 100}},
                             {"error log", system->errorLog(), {201, 200}}};
    for (const Expected& e : logs) {
        SCOPED_TRACE(e.log);
        ASSERT_EQ(e.entries->size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(e.entries->at(i)->sortOrder(), int(1 - i));
            EXPECT_EQ(e.entries->at(i)->record().milliseconds, e.milliseconds[i]);
        }
    }
}

TEST_F(SystemImageReader, AnImageMissingARequiredTableLeavesTheSystemUntouched)
{
    QTemporaryDir dir;
    for (const char* drop : {"DROP TABLE error_state;", "DROP TABLE event_log;"}) {
        SCOPED_TRACE(drop);
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        QSignalSpy names(system.get(), &Kivo::System::nameChanged);
        EXPECT_FALSE(system->openFile(KivoTest::makeImageFile(
            dir, QStringLiteral("missing%1.kci").arg(qHash(QByteArray(drop))),
            KivoTest::oldImageSchemaSql() + QStringLiteral("INSERT INTO node (node_id) VALUES (1);") + drop)));
        EXPECT_FALSE(system->readAttempted());
        EXPECT_TRUE(system->path().isEmpty());
        EXPECT_TRUE(system->nodes()->isEmpty());
        EXPECT_EQ(names.count(), 0);
    }
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    EXPECT_FALSE(system->openFile(dir.filePath(QStringLiteral("none.kci"))));
    EXPECT_FALSE(system->readAttempted());
}

TEST_F(SystemImageReader, LogsKeepTheirOrderBeyond256Records)
{
    QTemporaryDir dir;
    QVariantHash tables = configurationTables();
    QVariantList logs;
    for (int i = 0; i < 600; ++i)
        logs << row({{"log_type", 2}, {"sort_order", i}, {"code", i % 200},
                     {"time_stamp", Kivo::ImageRowValues::stampBytes(uint32_t(1000 + i), 0)}});
    replaceRows(tables, "event_log", logs);
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    ASSERT_TRUE(system->openFile(writeImage(dir, QStringLiteral("long.kci"), tables)));
    const auto entries = system->eventLog()->snapshot();
    ASSERT_EQ(entries.size(), 600u);
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i]->sortOrder(), int(599 - i));
        ASSERT_EQ(entries[i]->record().seconds, uint32_t(1000 + 599 - i));
    }
}

TEST_F(SystemImageReader, AProgramThatIsNotWellFormedIsKeptAside)
{
    QTemporaryDir dir;
    QVariantHash tables = configurationTables();
    QVariantList scalars = tables.value("scalar").toList();
    scalars << row({{"id", 0x01ABCDEF}, {"value", 1}}); // no such parameter
    replaceRows(tables, "scalar", scalars);
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    QSignalSpy changes(system.get(), &Kivo::System::parameterSetChanged);
    ASSERT_TRUE(system->openFile(writeImage(dir, QStringLiteral("bad.kci"), tables)));
    EXPECT_FALSE(system->parameterSet());
    EXPECT_TRUE(system->invalidParameterSet());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SystemImageReader, AFileOfManyDuplicateNodeRowsStaysBounded)
{
    QTemporaryDir dir;
    const QString path = KivoTest::makeImageFile(
        dir, QStringLiteral("many.kci"),
        KivoTest::oldImageSchemaSql()
            + QStringLiteral(
                "CREATE TABLE hw_parameters (id INTEGER, node_id INTEGER, value INTEGER);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO node (node_id, serial) SELECT 1, i FROM n WHERE i <= 300;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO firmware (node_id, slot, sw_version_major) SELECT 1, i % 256, 1 FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO hw_parameters SELECT i, 1, i FROM n;"));
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    system->openFile(path);
    const Kivo::System::Nodes nodes = system->nodeSnapshot();
    ASSERT_EQ(nodes.size(), 256u);
    EXPECT_EQ(nodes.back()->firmwareSlots().size(), 256u);
    EXPECT_EQ(nodes.back()->hardwareParameters().size(), 256u);
}

TEST_F(SystemImageReader, CopiedNodesKeepTheirHardwareParametersThroughAFile)
{
    const std::shared_ptr<Kivo::System> remote = Kivo::System::create();
    const auto module = KivoTest::node(1, 100, 3);
    remote->addNode(module);
    module->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(2u, 0x350000u)));
    const std::shared_ptr<Kivo::System> document = KivoTest::fullImageSystem();
    document->copyNonParameterInfoFrom(*remote);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copied.kci"));
    ASSERT_TRUE(document->writeToFile(path));
    const std::shared_ptr<Kivo::System> read = Kivo::System::create();
    ASSERT_TRUE(read->openFile(path));
    ASSERT_EQ(read->nodes()->size(), 1u);
    const std::shared_ptr<Kivo::Node> node = read->nodes()->at(0);
    EXPECT_TRUE(Kivo::Node::isSameModule(*node, *module));
    uint32_t value = 0;
    ASSERT_TRUE(node->hardwareParameterValue(2, value));
    EXPECT_EQ(value, 0x350000u);
    EXPECT_EQ(node->hardwareParameter(2)->node(), node);
}
