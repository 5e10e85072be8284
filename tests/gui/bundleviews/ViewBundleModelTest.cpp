// The bundle viewer's model on bundles written by our own bundle writer:
// configurations by slot, firmware by module kind, a file that does not
// load, and the save of one configuration as a configuration image.
#include "gui/bundle/ViewBundleModel.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/firmware/FirmwareReq.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kivo::Firmware;
using Kivo::FirmwareRecord;
using Kivo::FirmwareReq;

// A core interface with an identifier and no folders. The identifier is the text the save test
// expects to find again in the written image.
class NamedCore : public KivoCoreAPI
{
public:
    QString dataDirectory() const override { return QString(); }
    QString applicationIdentifier() const override { return QStringLiteral("Kivo Studio test 1.2.3"); }
    QStringList firmwareDirectories() const override { return {}; }
    QString firmwareDirectory() const override { return QString(); }
};

// One image of an application; no variant given: no requirement at all.
std::shared_ptr<Firmware> image(int app, std::vector<int> variants, std::vector<int> version = {3, 4, 2, 7},
                                bool engSample = false)
{
    // The record is filled completely before it is moved into the firmware object, which owns it
    // from then on.
    auto record = std::make_unique<FirmwareRecord>();
    record->app = app;
    record->major = version[0];
    record->minor = version[1];
    record->rev = version[2];
    record->build = version[3];
    record->type = 2;
    record->engSample = engSample;
    record->startAddr = 0x08004000u;
    EXPECT_TRUE(record->setImageData(QByteArrayLiteral("image bytes")));
    auto firmware = std::make_shared<Firmware>(std::move(record));
    // Each variant becomes one requirement; an empty list leaves the firmware with none, a case
    // the grouping has to handle.
    for (int variant : variants)
        firmware->addRequirement(std::make_shared<FirmwareReq>(variant, 0, 9, 0, 0, 0, 0));
    return firmware;
}

class ViewBundleModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KivoTest::sampleQdx();
        ASSERT_TRUE(m_dir.isValid());
        // Only the address is published, so the member must stay in place until TearDown() takes
        // it back.
        publishKivoCoreApi(&m_core);
    }
    // Without this the published pointer would outlive the fixture and the object it points to.
    void TearDown() override { publishKivoCoreApi(nullptr); }

    static std::shared_ptr<Kivo::ParameterSet> chairSet()
    {
        std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable());
        EXPECT_TRUE(set);
        return set;
    }

    // A bundle file of count configurations and the sets, by our writer.
    QString writeBundle(int count, const Kivo::FirmwareSetList& sets = {})
    {
        // The same set is added count times, and the bundle numbers the slots from 1 in that
        // order. The file name is fixed, so a second call within a test replaces the first bundle.
        Kivo::Bundle bundle;
        const auto set = chairSet();
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(bundle.addConfiguration(set));
        for (const Kivo::FirmwareSet& firmware : sets)
            bundle.addFirmwareSet(firmware);
        const QString path = m_dir.filePath(QStringLiteral("bundle.kcb"));
        EXPECT_TRUE(bundle.writeToFile(path)) << bundle.validationError().toStdString();
        return path;
    }

    static QStringList column(const QAbstractItemModel* model, int role)
    {
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->data(model->index(row, 0), role).toString();
        return values;
    }

    NamedCore m_core;
    QTemporaryDir m_dir;
};

} // namespace

// Slots count from 1 but getConfigName() takes the row, counted from 0. With three configurations
// the rows 0 to 2 are valid, and 3 and -1 give an empty text.
TEST_F(ViewBundleModelTest, ConfigurationsAreListedBySlotWithTheirNames)
{
    const QString path = writeBundle(3);
    ViewBundleModel model;
    QSignalSpy configs(&model, &ViewBundleModel::configListModelChanged);
    QSignalSpy name(&model, &ViewBundleModel::bundleNameChanged);
    // Loading is done when this call returns: both signals have come once and the lists can be
    // read.
    model.setBundleName(QUrl::fromLocalFile(path));

    EXPECT_EQ(configs.count(), 1);
    EXPECT_EQ(name.count(), 1);
    EXPECT_FALSE(model.loadFailed());
    EXPECT_EQ(model.bundleName(), QStringLiteral("bundle.kcb"));
    EXPECT_EQ(model.bundleUrl(), path);
    const ConfigListModel* list = model.configListModel();
    EXPECT_EQ(column(list, ConfigListModel::slotIndexRole), (QStringList{"1", "2", "3"}));
    // All configurations come from the same set, so one name is expected for each row.
    const QString systemName = chairSet()->systemName();
    EXPECT_EQ(column(list, ConfigListModel::systemNameRole), (QStringList{systemName, systemName, systemName}));
    EXPECT_EQ(list->data(list->index(0), ConfigListModel::programNameRole).toString(), model.getConfigName(0));
    EXPECT_EQ(model.getConfigName(3), QString());
    EXPECT_EQ(model.getConfigName(-1), QString());
    EXPECT_EQ(list->roleNames().value(ConfigListModel::slotIndexRole), QByteArray("slotIndex"));
}

// The list sorts by slot whatever order it is given and keeps the numbers as they are. Gaps and
// slot 0 are accepted, and a single configuration of slot 3 still shows 3, not 1.
TEST_F(ViewBundleModelTest, ConfigurationsOfHigherSlotsStayInSlotOrder)
{
    const auto set = chairSet();
    const ConfigListModel descending({{"three", 3, set}, {"two", 2, set}, {"one", 1, set}});
    EXPECT_EQ(column(&descending, ConfigListModel::programNameRole), (QStringList{"one", "two", "three"}));
    const ConfigListModel mixed({{"five", 5, set}, {"zero", 0, set}, {"eight", 8, set}, {"two", 2, set}});
    EXPECT_EQ(column(&mixed, ConfigListModel::programNameRole), (QStringList{"zero", "two", "five", "eight"}));
    const ConfigListModel alone({{"only", 3, set}});
    EXPECT_EQ(column(&alone, ConfigListModel::slotIndexRole), QStringList{"3"});
}

// The group decides first and the application number second. Variants 4 and 3 make applications 5
// and 2 power firmware, which puts 2 before 5; variant 109 makes 12 a remote and variant 151 makes
// 30 an accessory.
TEST_F(ViewBundleModelTest, FirmwareIsGroupedPowerRemoteAccessoryAndByApplication)
{
    // Written in the order remote 12, accessory 30, power 5, power 2.
    const QString path = writeBundle(1, {{image(12, {109})}, {image(30, {151})}, {image(5, {4})}, {image(2, {3, 1})}});
    ViewBundleModel model;
    model.setBundleName(QUrl::fromLocalFile(path));
    const FirmwareListModel* list = model.firmwareListModel();
    EXPECT_EQ(column(list, FirmwareListModel::appRole), (QStringList{"2", "5", "12", "30"}));
    const QString power = qtTrId("gui.bundle.header.firmware.power_module");
    const QString remote = qtTrId("gui.bundle.header.firmware.remote_module");
    const QString accessory = qtTrId("gui.bundle.header.firmware.accessory_module");
    EXPECT_EQ(column(list, FirmwareListModel::sectionTitleRole), (QStringList{power, power, remote, accessory}));
    // image() sets 3.4.2 with build 7 by default; the build is not part of the text.
    EXPECT_EQ(column(list, FirmwareListModel::versionRole), (QStringList{"3.4.2", "3.4.2", "3.4.2", "3.4.2"}));
    KivoQDX& qdx = KivoQDX::instance();
    // Looked up and tidied the way the model has to do it: each name once, sorted as text. The
    // check therefore also holds if both variants share a name.
    QStringList names{qdx.variantName(3), qdx.variantName(1)};
    names.removeDuplicates();
    names.sort();
    EXPECT_EQ(list->data(list->index(0), FirmwareListModel::supportedHardwareVariantsRole).toStringList(), names);
}

// Variants 1 and 49 are the ends of the power group, 100 and 149 those of the remote group. The
// values 0, 50 and 150 and a set without requirements fall to the accessories. Within each group
// the rows run by application: 42, 44, then 45, 46, then 40, 41, 43, 47.
TEST_F(ViewBundleModelTest, SetsWithoutAClassifyingVariantAreAccessories)
{
    // Variant 0, no requirement at all, and every group's borders.
    const FirmwareListModel list({{image(40, {0})}, {image(41, {})}, {image(42, {49})}, {image(43, {50})},
                                  {image(44, {1})}, {image(45, {100})}, {image(46, {149})}, {image(47, {150})}, {}});
    EXPECT_EQ(column(&list, FirmwareListModel::appRole), (QStringList{"42", "44", "45", "46", "40", "41", "43", "47"}));
    // Row 4 is application 40, the one with variant 0 and the first of the accessories.
    EXPECT_EQ(list.data(list.index(4), FirmwareListModel::sectionTitleRole).toString(),
              qtTrId("gui.bundle.header.firmware.accessory_module"));
    EXPECT_TRUE(list.data(list.index(5), FirmwareListModel::supportedHardwareVariantsRole).toStringList().isEmpty());
    // Nine sets are given but the last is empty and gets no row, so index 8 is already past the
    // end.
    EXPECT_FALSE(list.data(list.index(8), FirmwareListModel::appRole).isValid());
}

TEST_F(ViewBundleModelTest, AFileThatDoesNotLoadSaysSo)
{
    const QString path = m_dir.filePath(QStringLiteral("not a bundle.kcb"));
    {
        // The inner block closes the file, so its bytes are on disk before the model reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a bundle");
    }
    for (const QString& file : {path, m_dir.filePath(QStringLiteral("missing.kcb"))}) {
        SCOPED_TRACE(file.toStdString());
        // A new model for each file, so a failure seen in the second round cannot be left over
        // from the first.
        ViewBundleModel model;
        model.setBundleName(QUrl::fromLocalFile(file));
        EXPECT_TRUE(model.loadFailed());
        EXPECT_EQ(model.configListModel()->rowCount(), 0);
        EXPECT_EQ(model.firmwareListModel()->rowCount(), 0);
        // Name and path are set even when the load fails, so the user can still be told which file
        // it was.
        EXPECT_EQ(model.bundleName(), QFileInfo(file).fileName());
        EXPECT_EQ(model.bundleUrl(), file);
    }
}

TEST_F(ViewBundleModelTest, ASavedConfigurationIsANewImageWithFourMetaRowsAndItsDigest)
{
    ViewBundleModel model;
    model.setBundleName(QUrl::fromLocalFile(writeBundle(2)));
    const QString target = m_dir.filePath(QStringLiteral("saved.kci"));

    // Index 1 is the second configuration. The target goes in as URL text and comes back as a path
    // with the platform's separators, which is also how success is told from an empty text.
    const QString saved = model.saveKci(1, QUrl::fromLocalFile(target).toString());
    EXPECT_EQ(saved, QDir::toNativeSeparators(target));

    // The written file is opened again through its own class, so the checks read the disk and not
    // the model.
    KivoKCI image(target);
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(image.contentDigestMatches()) << "our image writer adds the digest row";
    QVariantHash tables;
    ASSERT_TRUE(image.readTables(tables));
    // The rows are gathered by key, so their order in the file does not matter.
    std::map<int, QVariant> meta;
    for (const QVariant& row : tables.value(QStringLiteral("meta")).toList())
        meta[row.toHash().value(QStringLiteral("key")).toInt()] = row.toHash().value(QStringLiteral("value"));
    // Checked before the lookups below, because operator[] adds a key that is not there. The four
    // keys are 1, 2, 3 and 7.
    ASSERT_EQ(meta.size(), 4u);
    EXPECT_EQ(meta[1].toInt(), 2);
    EXPECT_EQ(meta[2].toByteArray().size(), 5);
    // The identifier published by the fixture's core object, stored without a change.
    EXPECT_EQ(meta[3].toByteArray(), QByteArray("Kivo Studio test 1.2.3"));
    EXPECT_EQ(meta[7].toInt(), 0);
    for (const char* table : {"node", "firmware", "event_log", "statistic"})
        EXPECT_TRUE(tables.value(QLatin1String(table)).toList().isEmpty()) << table;
    // A missing table would also read as an empty list above; this one has rows, which shows that
    // tables were really read.
    EXPECT_FALSE(tables.value(QStringLiteral("scalar")).toList().isEmpty());
}

// Checks the tables in memory, before any file is written. The row must be last and carry the
// set's own bytes, and the count below makes sure the same id does not appear a second time
// further up.
TEST_F(ViewBundleModelTest, TheNapiTableIsTheLastBlobRow)
{
    const auto set = chairSet();
    const QVariantList blobs = ViewBundleModel::imageTables(*set).value(QStringLiteral("blob")).toList();
    ASSERT_FALSE(blobs.isEmpty());
    const QVariantHash last = blobs.last().toHash();
    EXPECT_EQ(last.value(QStringLiteral("id")).toUInt(), 0x01800006u);
    EXPECT_EQ(last.value(QStringLiteral("value")).toByteArray(), set->napiTableBytes());
    int napiRows = 0;
    for (const QVariant& row : blobs)
        napiRows += row.toHash().value(QStringLiteral("id")).toUInt() == 0x01800006u ? 1 : 0;
    EXPECT_EQ(napiRows, 1);
}

// An empty text is the only sign of failure a caller gets. Each failing case therefore also looks
// at the disk, to see that nothing new appeared and nothing old was lost.
TEST_F(ViewBundleModelTest, ASaveThatCannotHappenGivesNothingAndKeepsWhatWasThere)
{
    ViewBundleModel model;
    model.setBundleName(QUrl::fromLocalFile(writeBundle(1)));
    // An index past the configurations writes nothing.
    const QString unwritten = m_dir.filePath(QStringLiteral("unwritten.kci"));
    // The bundle has one configuration, so index 1 is the first past the end.
    EXPECT_EQ(model.saveKci(1, unwritten), QString());
    EXPECT_EQ(model.saveKci(-1, unwritten), QString());
    EXPECT_FALSE(QFile::exists(unwritten));

    // A target that cannot be replaced (a folder with a file in it), and
    // one whose folder is a file: both stay as they were.
    const QString folder = m_dir.filePath(QStringLiteral("folder.kci"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The file inside keeps the folder from being empty, so it cannot simply be removed to make
    // room for the image.
    QFile inside(folder + QStringLiteral("/inside"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();
    EXPECT_EQ(model.saveKci(0, folder), QString());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/inside")));

    // A plain file stands where the target's folder would have to be. Its text is compared
    // afterwards, which would also show it being cut to nothing.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile old(blocker);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous file");
    old.close();
    EXPECT_EQ(model.saveKci(0, blocker + QStringLiteral("/x.kci")), QString());
    // The same object is opened again for reading, which works because it was closed after the
    // write.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous file"));

    // A path that is no URL is taken as it is.
    const QString plain = m_dir.filePath(QStringLiteral("plain.kci"));
    // The same model saves successfully after its failed attempts, so a failure leaves nothing
    // behind that blocks the next save.
    EXPECT_EQ(model.saveKci(0, plain), QDir::toNativeSeparators(plain));
    EXPECT_TRUE(QFile::exists(plain));
}
