#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/files/KivoKCB.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/files/CodecTestSupport.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/common/files/PageFlips.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <QFile>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

using Kivo::Bundle;
using Kivo::Firmware;
using Kivo::FirmwareRecord;
using Kivo::FirmwareReq;
using Kivo::ParameterSet;

class BundleTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        KivoTest::sampleQdx();
    }

    static std::shared_ptr<ParameterSet> chairSet()
    {
        std::shared_ptr<ParameterSet> set = KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable());
        EXPECT_TRUE(set);
        return set;
    }

    // A stored scalar of the set (the first that is not virtual).
    static std::shared_ptr<Kivo::Parameter> firstScalar(const ParameterSet& set)
    {
        for (const auto& parameter : set.parameters()) {
            if (!parameter->pid().isVirtual() && parameter->metaData().dataType != Enums::DataType_Blob)
                return parameter;
        }
        return nullptr;
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

std::shared_ptr<Firmware> image(int type, const QByteArray& bytes, int module = 0, int build = 0)
{
    auto record = std::make_unique<FirmwareRecord>();
    record->app = type == 1 ? 22 : 7;
    record->major = 6;
    record->minor = 2;
    record->rev = 1;
    record->build = build;
    record->type = type;
    record->startAddr = 0x08000000u + uint32_t(type) * 0x1000u;
    EXPECT_TRUE(record->setImageData(bytes));
    auto firmware = std::make_shared<Firmware>(std::move(record));
    firmware->addRequirement(std::make_shared<FirmwareReq>(3, 1, 4, 6, 0, 0, module));
    return firmware;
}

// The rows of one table of the dictionary that belong to one configuration, by id.
std::map<uint32_t, QVariant> valuesOf(const QVariantHash& tables, const char* table, int configId)
{
    std::map<uint32_t, QVariant> values;
    for (const QVariant& row : tables.value(QLatin1String(table)).toList()) {
        const QVariantHash hash = row.toHash();
        if (hash.value(QStringLiteral("config_id")).toInt() == configId)
            values[hash.value(QStringLiteral("id")).toUInt()] = hash.value(QStringLiteral("value"));
    }
    return values;
}

// The dictionary as readTables gives it for a file written from these tables.
QVariantHash asRead(QVariantHash tables)
{
    KivoKCB file;
    EXPECT_TRUE(file.writeTables(tables));
    QVariantHash read;
    EXPECT_EQ(file.readTables(read).code, 0);
    return read;
}

} // namespace

TEST_F(BundleTest, EightConfigurationsTakeSlotsOneToEightAndTheNinthIsRefused)
{
    const auto source = chairSet();
    ASSERT_TRUE(source);
    Bundle bundle;
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(bundle.addConfiguration(source)) << i;
    EXPECT_FALSE(bundle.addConfiguration(source));
    EXPECT_FALSE(bundle.addConfiguration(nullptr));
    const auto configs = bundle.configs();
    ASSERT_EQ(configs.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(configs[size_t(i)].slot, i + 1);
        EXPECT_NE(configs[size_t(i)].parameterSet, source); // a copy, not the document's set
    }
    EXPECT_NE(Bundle().handle(), bundle.handle());
}

TEST_F(BundleTest, TheStoredSetIsACopyThatLaterEditsOfTheSourceDoNotReach)
{
    const auto source = chairSet();
    ASSERT_TRUE(source);
    Bundle bundle;
    ASSERT_TRUE(bundle.addConfiguration(source));
    const QVariantHash before = bundle.toDict();
    const auto scalar = firstScalar(*source);
    ASSERT_TRUE(scalar);
    const int32_t old = scalar->wordValue().raw();
    scalar->setWordValue(Kivo::ScalarValue::fromRaw(old + 1));
    ASSERT_EQ(scalar->wordValue().raw(), old + 1);
    EXPECT_EQ(valuesOf(bundle.toDict(), "scalar", 0), valuesOf(before, "scalar", 0));
}

TEST_F(BundleTest, WritingAndReadingBackKeepsConfigurationsImagesAndSets)
{
    const auto first = chairSet();
    const auto second = chairSet();
    ASSERT_TRUE(first && second);
    const auto scalar = firstScalar(*second);
    ASSERT_TRUE(scalar);
    scalar->setWordValue(Kivo::ScalarValue::fromRaw(scalar->wordValue().raw() + 1));

    Bundle bundle;
    ASSERT_TRUE(bundle.addConfiguration(first));
    ASSERT_TRUE(bundle.addConfiguration(second));
    bundle.setPrimaryConfigId(3);
    bundle.addFirmwareSet({image(2, "application"), image(0, "boot"), image(1, "iap")});
    auto asset = image(258, QByteArray(100000, 'a'), 1, 7);
    asset->data().upgradeType = 10;
    asset->data().engSample = true;
    asset->data().startAddr = 0xFF123456u;
    bundle.addFirmwareSet({asset});
    const QString path = file(QStringLiteral("round.kcb"));
    ASSERT_TRUE(bundle.writeToFile(path));
    EXPECT_EQ(bundle.path(), path);
    const QVariantHash written = bundle.toDict();

    Bundle read;
    ASSERT_EQ(read.loadFromFile(path).code, 0);
    EXPECT_EQ(read.path(), path);
    EXPECT_EQ(read.primaryConfigId(), 3);
    const auto configs = read.configs();
    ASSERT_EQ(configs.size(), 2u);
    const QVariantHash reread = read.toDict();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(configs[size_t(i)].slot, i + 1);
        EXPECT_EQ(configs[size_t(i)].name, bundle.configs()[size_t(i)].name);
        EXPECT_EQ(valuesOf(reread, "scalar", i), valuesOf(written, "scalar", i));
        EXPECT_EQ(valuesOf(reread, "blob", i), valuesOf(written, "blob", i));
    }
    EXPECT_NE(valuesOf(reread, "scalar", 0), valuesOf(reread, "scalar", 1));

    const Kivo::FirmwareSetList& sets = read.firmwareSets();
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0].size(), 3u);
    std::vector<QByteArray> bytes;
    for (const auto& i : sets[0])
        bytes.push_back(i->imageData());
    EXPECT_EQ(bytes, (std::vector<QByteArray>{"boot", "iap", "application"}));
    EXPECT_EQ(sets[0][1]->appId(), 22);
    EXPECT_EQ(sets[0][1]->data().startAddr, 0x08001000u);
    const Firmware& a = *sets[1].front();
    EXPECT_EQ(a.imageData(), QByteArray(100000, 'a'));
    EXPECT_EQ(a.version(), VersionList({6, 2, 1, 7}));
    EXPECT_EQ(a.data().type, 258);
    EXPECT_EQ(a.upgradeType(), 10);
    EXPECT_TRUE(a.data().engSample);
    EXPECT_EQ(a.data().startAddr, 0xFF123456u);
    ASSERT_EQ(a.requirements().size(), 1u);
    EXPECT_EQ(a.requirements().front()->firmwareModuleId(), 1);
    EXPECT_EQ(a.requirements().front()->hwVersionMax(), 4);
    // The file's stored digest matched: the bundle file vouches for its
    // images while it keeps the content that was read.
    EXPECT_EQ(a.sourceFile(), path);
    EXPECT_TRUE(a.isSourceUnchanged());
    {
        QFile changed(path);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("x");
    }
    EXPECT_FALSE(a.isSourceUnchanged());
}

TEST_F(BundleTest, ALoadedBundleContinuesAfterItsHighestSlot)
{
    const auto source = chairSet();
    ASSERT_TRUE(source);
    Bundle bundle;
    ASSERT_TRUE(bundle.addConfiguration(source));
    ASSERT_TRUE(bundle.addConfiguration(source));
    const QString path = file(QStringLiteral("slots.kcb"));
    ASSERT_TRUE(bundle.writeToFile(path));

    Bundle loaded;
    ASSERT_EQ(loaded.loadFromFile(path).code, 0);
    EXPECT_EQ(loaded.nextSlot(), 3);
    ASSERT_TRUE(loaded.addConfiguration(source));
    EXPECT_EQ(loaded.configs().back().slot, 3);
    // An empty name writes to the file the bundle came from.
    ASSERT_TRUE(loaded.writeToFile());
    Bundle again;
    ASSERT_EQ(again.loadFromFile(path).code, 0);
    EXPECT_EQ(again.configs().size(), 3u);
}

TEST_F(BundleTest, AnUnnamedFirstConfigurationKeepsTheLaterNames)
{
    const auto source = chairSet();
    ASSERT_TRUE(source);
    Bundle one;
    ASSERT_TRUE(one.addConfiguration(source));
    QVariantHash tables = one.toDict();
    // Four configurations with the first one's values, some without a name row.
    const QStringList names = {QString(), QStringLiteral("Second"), QString(), QStringLiteral("Vierte Ü")};
    QVariantList configs;
    for (int i = 0; i < names.size(); ++i) {
        QVariantHash row{{QStringLiteral("id"), i}, {QStringLiteral("slot"), i + 1}};
        if (!names[i].isEmpty())
            row.insert(QStringLiteral("name"), names[i]);
        configs.append(row);
    }
    for (const char* table : {"blob", "scalar"}) {
        QVariantList rows;
        for (int i = 0; i < names.size(); ++i) {
            for (const QVariant& row : tables.value(QLatin1String(table)).toList()) {
                QVariantHash copy = row.toHash();
                copy.insert(QStringLiteral("config_id"), i);
                rows.append(copy);
            }
        }
        tables.insert(QLatin1String(table), rows);
    }
    tables.insert(QStringLiteral("config"), configs);
    Bundle bundle;
    ASSERT_EQ(bundle.fromDict(asRead(tables)).code, 0);
    const QString path = file(QStringLiteral("names.kcb"));
    ASSERT_TRUE(bundle.writeToFile(path));

    Bundle reread;
    ASSERT_EQ(reread.loadFromFile(path).code, 0);
    QStringList readNames;
    for (const auto& c : reread.configs())
        readNames << c.name;
    EXPECT_EQ(readNames, names);
}

TEST_F(BundleTest, PrimaryConfigurationAndSchemaVersionComeFromTheMetaRows)
{
    const auto meta = [](std::initializer_list<std::pair<int, int>> rows) {
        QVariantList list;
        for (const auto& [key, value] : rows)
            list.append(QVariantHash{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
        return QVariantHash{{QStringLiteral("meta"), list}};
    };
    Bundle withoutKey4;
    EXPECT_EQ(withoutKey4.fromDict(meta({{1, 2}})).code, 0);
    EXPECT_EQ(withoutKey4.primaryConfigId(), 1);
    Bundle three;
    EXPECT_EQ(three.fromDict(meta({{1, 2}, {4, 3}})).code, 0);
    EXPECT_EQ(three.primaryConfigId(), 3);
    for (int version : {0, 3}) {
        Bundle unsupported;
        EXPECT_EQ(unsupported.fromDict(meta({{4, 5}, {1, version}})).code, 2);
        EXPECT_EQ(unsupported.primaryConfigId(), 5);
    }
    EXPECT_EQ(Bundle().fromDict({}).code, 2);
}

TEST_F(BundleTest, ConfigurationsOutsideTheSlotsABundleHasAreRefusedBeforeAnyIsTaken)
{
    const auto tablesWithSlots = [](const std::vector<QVariant>& slotList) {
        QVariantList configs;
        for (size_t i = 0; i < slotList.size(); ++i)
            configs.append(QVariantHash{{QStringLiteral("id"), int(i)}, {QStringLiteral("slot"), slotList[i]}});
        const QVariantList meta{QVariantHash{{QStringLiteral("key"), 1}, {QStringLiteral("value"), 2}}};
        return QVariantHash{{QStringLiteral("meta"), meta}, {QStringLiteral("config"), configs}};
    };
    std::vector<QVariant> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back(i % 9);
    struct Case
    {
        const char* name;
        std::vector<QVariant> slotList;
        int code;
    };
    const Case cases[] = {
        {"the highest int (slot + 1 overflows)", {1, std::numeric_limits<int>::max()}, 3},
        {"negative", {-1}, 3},
        {"one past the last", {9}, 3},
        {"repeated", {1, 4, 1}, 3},
        {"forty configurations", forty, 3},
        {"all nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bundle bundle;
        EXPECT_EQ(bundle.fromDict(tablesWithSlots(c.slotList)).code, c.code);
        if (c.code != 0) {
            EXPECT_TRUE(bundle.configs().empty());
            EXPECT_EQ(bundle.nextSlot(), 1);
        } else {
            EXPECT_EQ(bundle.configs().size(), c.slotList.size());
            EXPECT_FALSE(bundle.addConfiguration(chairSet())); // slot 8 is taken
        }
    }
}

TEST_F(BundleTest, VersionOneImagesAreStoredAsTheyAreAndApplication22IsTheIap)
{
    QVariantList images;
    QVariantList requirements;
    for (int app : {7, 22, 3}) {
        images.append(QVariantHash{{QStringLiteral("id"), app}, {QStringLiteral("app"), app},
                                   {QStringLiteral("major"), 5}, {QStringLiteral("minor"), 1},
                                   {QStringLiteral("rev"), 0}, {QStringLiteral("build"), 2},
                                   {QStringLiteral("startAddr"), 0x100},
                                   {QStringLiteral("image"), QByteArray("raw ") + QByteArray::number(app)}});
        requirements.append(QVariantHash{{QStringLiteral("firmwareId"), app}, {QStringLiteral("firmwareModuleId"), 0},
                                         {QStringLiteral("hwVariant"), 1}, {QStringLiteral("hwVersionMax"), 2}});
    }
    Bundle bundle;
    const QVariantList meta{QVariantHash{{QStringLiteral("key"), 1}, {QStringLiteral("value"), 1}}};
    const QVariantHash tables{{QStringLiteral("meta"), meta},
                              {QStringLiteral("firmware"), images},
                              {QStringLiteral("requirement"), requirements}};
    ASSERT_EQ(bundle.fromDict(tables).code, 0);
    ASSERT_EQ(bundle.firmwareSets().size(), 1u);
    const auto& set = bundle.firmwareSets().front();
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0]->appId(), 22);
    EXPECT_EQ(set[0]->data().type, 1);
    for (const auto& i : set) {
        EXPECT_EQ(i->imageData(), QByteArray("raw ") + QByteArray::number(i->appId()));
        EXPECT_EQ(i->upgradeType(), 0);
        EXPECT_TRUE(i->isMarketRelease());
        if (i->appId() != 22) {
            EXPECT_EQ(i->data().type, 2);
        }
    }
}

TEST_F(BundleTest, AnEmptyFirmwareSetWritesNoModuleRow)
{
    Bundle bundle;
    bundle.addFirmwareSet({});
    bundle.addFirmwareSet({image(2, "application", 1)});
    const QVariantHash tables = bundle.toDict();
    EXPECT_EQ(tables.value(QStringLiteral("firmware_module")).toList(),
              QVariantList({QVariantHash{{QStringLiteral("id"), 1}}}));
    const QString path = file(QStringLiteral("modules.kcb"));
    ASSERT_TRUE(bundle.writeToFile(path));
    Bundle read;
    ASSERT_EQ(read.loadFromFile(path).code, 0);
    ASSERT_EQ(read.firmwareSets().size(), 1u);
    EXPECT_EQ(read.firmwareSets().front().front()->imageData(), QByteArray("application"));
}

TEST_F(BundleTest, BundlesThatWouldNotReadBackAreRefusedBeforeWriting)
{
    const QString path = file(QStringLiteral("kept.kcb"));
    CodecTest::writeFile(path, "the old file");
    struct Case
    {
        const char* name;
        std::shared_ptr<Firmware> image;
    };
    auto inverted = std::make_shared<Firmware>(std::make_unique<FirmwareRecord>());
    ASSERT_TRUE(inverted->data().setImageData("bytes"));
    auto reversed = std::make_shared<Firmware>(std::make_unique<FirmwareRecord>());
    ASSERT_TRUE(reversed->data().setImageData("bytes"));
    reversed->addRequirement(std::make_shared<FirmwareReq>(3, 5, 4, 0, 0, 0, 0));
    auto noBytes = std::make_shared<Firmware>(std::make_unique<FirmwareRecord>());
    noBytes->addRequirement(std::make_shared<FirmwareReq>(3, 1, 4, 0, 0, 0, 0));
    const Case cases[] = {
        {"hardware minimum above maximum", reversed},
        {"image without requirement", inverted},
        {"image without bytes", noBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bundle bundle;
        bundle.addFirmwareSet({image(0, "boot"), c.image});
        LogCapture log;
        EXPECT_FALSE(bundle.writeToFile(path));
        EXPECT_FALSE(bundle.validationError().isEmpty());
        EXPECT_EQ(log.count(QStringLiteral("could not write kcb file")), 1) << log.joined().toStdString();
        EXPECT_EQ(CodecTest::readFile(path), QByteArray("the old file"));
        EXPECT_TRUE(bundle.path().isEmpty());
    }
    LogCapture log;
    EXPECT_FALSE(Bundle().writeToFile());
    EXPECT_EQ(log.count(QStringLiteral("filename is empty")), 1);
}

TEST_F(BundleTest, ADamagedImageOrAMissingRequirementFailsTheLoadAndKeepsTheSets)
{
    Bundle source;
    source.addFirmwareSet({image(0, "boot"), image(2, QByteArray(5000, 'x'))});
    const QVariantHash good = asRead(source.toDict());
    QVariantList images = good.value(QStringLiteral("firmware")).toList();
    ASSERT_EQ(images.size(), 2);

    const QByteArray stream = images[1].toHash().value(QStringLiteral("image")).toByteArray();
    struct Case
    {
        const char* name;
        QVariant image;
        int code;
    };
    const Case cases[] = {
        // Damaged content, not a missing file.
        {"cut short", stream.left(stream.size() / 2), 3},
        {"not zlib", QByteArray("plain"), 3},
        {"empty image", Kivo::ImageCompression::compress(QByteArray()), 3},
        {"inflates beyond the limit", KivoTest::FirmwareImageWriter::zlibBomb(qint64(80) << 20), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantList changed = images;
        QVariantHash row = changed[1].toHash();
        row.insert(QStringLiteral("image"), c.image);
        changed[1] = row;
        QVariantHash tables = good;
        tables.insert(QStringLiteral("firmware"), changed);
        Bundle bundle;
        bundle.addFirmwareSet({image(2, "kept")});
        EXPECT_EQ(bundle.fromDict(tables).code, c.code);
        ASSERT_EQ(bundle.firmwareSets().size(), 1u);
        EXPECT_EQ(bundle.firmwareSets().front().front()->imageData(), QByteArray("kept"));
    }

    QVariantHash orphan = good;
    QVariantList requirements = good.value(QStringLiteral("requirement")).toList();
    requirements.removeLast();
    orphan.insert(QStringLiteral("requirement"), requirements);
    Bundle bundle;
    bundle.addFirmwareSet({image(2, "kept")});
    EXPECT_EQ(bundle.fromDict(orphan).code, 5);
    EXPECT_EQ(bundle.firmwareSets().front().front()->imageData(), QByteArray("kept"));
}

TEST_F(BundleTest, LoadingAMissingOrForeignFileFailsWithCode1AndSetsThePath)
{
    const QString junk = file(QStringLiteral("junk.kcb"));
    CodecTest::writeFile(junk, QByteArray(4096, 'j'));
    for (const QString& path : {file(QStringLiteral("missing.kcb")), junk}) {
        SCOPED_TRACE(path.toStdString());
        Bundle bundle;
        LogCapture log;
        EXPECT_EQ(bundle.loadFromFile(path).code, 1);
        EXPECT_EQ(bundle.loadFromFile(path).domain, QStringLiteral("kivo.bundle"));
        EXPECT_EQ(bundle.path(), path);
        EXPECT_EQ(log.count(QStringLiteral("failed to open bundle file")), 2);
    }
}

TEST_F(BundleTest, AFlippedByteInABundleIsRefusedAsDamagedNotAsMissing)
{
    const auto source = chairSet();
    ASSERT_TRUE(source);
    Bundle bundle;
    ASSERT_TRUE(bundle.addConfiguration(source));
    bundle.addFirmwareSet({image(0, "boot"), image(2, QByteArray(20000, 'x'))});
    const QString path = file(QStringLiteral("flip.kcb"));
    ASSERT_TRUE(bundle.writeToFile(path));
    QVariantHash original;
    ASSERT_EQ(KivoKCB(path).readTables(original).code, 0);

    const std::vector<QByteArray> copies = KivoTest::withLastContentByteFlipped(CodecTest::readFile(path));
    ASSERT_GT(copies.size(), 3u);
    int refused = 0;
    for (size_t page = 0; page < copies.size(); ++page) {
        SCOPED_TRACE(page + 2);
        const QString flipped = file(QStringLiteral("flipped%1.kcb").arg(page + 2));
        CodecTest::writeFile(flipped, copies[page]);
        if (KivoKCB(flipped).contentDigestDiffers()) {
            if (refused++ == 0) {
                Bundle read;
                LogCapture log;
                EXPECT_EQ(read.loadFromFile(flipped).code, 3);
                EXPECT_EQ(log.count(QStringLiteral("does not match the digest")), 1) << log.joined().toStdString();
                EXPECT_TRUE(read.configs().empty());
            }
            continue;
        }
        KivoKCB read(flipped);
        QVariantHash tables;
        if (read.isValid() && read.readTables(tables).code == 0) {
            EXPECT_TRUE(tables == original) << "opened with other content";
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(BundleTest, ABundleWithoutTheDigestLoadsAsBefore)
{
    const auto source = chairSet();
    ASSERT_TRUE(source);
    Bundle bundle;
    ASSERT_TRUE(bundle.addConfiguration(source));
    bundle.addFirmwareSet({image(2, "application")});
    KivoKCB plain;
    ASSERT_TRUE(plain.KivoSQL::writeTables(bundle.toDict())); // as another writer leaves it
    const QString path = file(QStringLiteral("plain.kcb"));
    ASSERT_TRUE(plain.saveAs(path));
    Bundle read;
    ASSERT_EQ(read.loadFromFile(path).code, 0);
    EXPECT_EQ(read.configs().size(), 1u);
    ASSERT_EQ(read.firmwareSets().size(), 1u);
    EXPECT_EQ(read.firmwareSets().front().front()->imageData(), QByteArray("application"));
}

TEST_F(BundleTest, OnlyASuccessfulSaveMarksTheSetsSavedAndTakesThePath)
{
    const auto source = chairSet();
    ASSERT_TRUE(source);
    Bundle bundle;
    ASSERT_TRUE(bundle.addConfiguration(source));
    const auto copy = bundle.configs().front().parameterSet;
    EXPECT_FALSE(copy->modifiedParameters().empty()); // a copy without reference reads as modified
    {
        LogCapture log;
        EXPECT_FALSE(bundle.writeToFile(file(QStringLiteral("no-such-folder/saved.kcb"))));
        EXPECT_EQ(log.count(QStringLiteral("could not save kcb file")), 1) << log.joined().toStdString();
        EXPECT_FALSE(copy->modifiedParameters().empty());
        EXPECT_TRUE(bundle.path().isEmpty());
    }
    ASSERT_TRUE(bundle.writeToFile(file(QStringLiteral("saved.kcb"))));
    EXPECT_TRUE(copy->modifiedParameters().empty());
}
