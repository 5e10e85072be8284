// The lists of the bundle-creation dialog: configuration files by slot, and
// firmware from files or from a market release of a catalogue, on firmware
// image files written by our own writer.
#include "gui/bundle/BundleConfigListModel.h"
#include "gui/bundle/BundleFirmwareListModel.h"
#include "gui/bundle/CreateBundleModel.h"

#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/SampleQdx.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using KivoTest::FirmwareImageWriter;

// What one written firmware file holds. The version needs all four numbers, since writeFile()
// reads indexes 0 to 3 without a check. The defaults give an ordinary image with one requirement,
// for variant 63.
struct FileSpec
{
    int app;
    std::vector<int> version; // major, minor, rev, build
    bool engSample = false;
    std::vector<int> variants = {63};
};

class BundleFirmwareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KivoTest::sampleQdx();
        ASSERT_TRUE(m_dir.isValid());
        // The catalogue is a subfolder, so a file written beside it can be picked by path but is
        // not found by catalogue().
        QDir(m_dir.path()).mkpath(QStringLiteral("catalogue"));
    }

    // A firmware image file of one application image (and a programmer-side
    // image, which sorts after it).
    QString writeFile(const QString& name, const FileSpec& spec, bool inCatalogue = false)
    {
        FirmwareImageWriter writer;
        FirmwareImageWriter::Image image = FirmwareImageWriter::image(spec.app, spec.version[0], spec.version[1],
                                                                      spec.version[2], spec.version[3], 2);
        image.engSample = spec.engSample;
        writer.add(image);
        // One requirement per variant, in the order given, so an order such as 109, 63 reaches the
        // file unsorted.
        for (int variant : spec.variants)
            writer.add(FirmwareImageWriter::Requirement{variant, 0, 9, 0, 0, 0});
        const QString path = inCatalogue ? m_dir.filePath(QStringLiteral("catalogue/") + name) : m_dir.filePath(name);
        EXPECT_TRUE(writer.write(path)) << path.toStdString();
        return path;
    }

    // The folder is scanned at the moment of the call, so a test writes its catalogue files first
    // and builds the model afterwards.
    KivoFirmwareEngine catalogue() const
    {
        KivoFirmwareEngine engine;
        engine.scanFolders({m_dir.filePath(QStringLiteral("catalogue"))});
        return engine;
    }

    // Gives file URLs, the form the model is handed; getUrls() later returns the same places
    // without the scheme.
    static QList<QUrl> urls(std::initializer_list<QString> paths)
    {
        QList<QUrl> list;
        for (const QString& path : paths)
            list << QUrl::fromLocalFile(path);
        return list;
    }

    // Reads one role from top to bottom as text, so numbers compare as "12" and the row order is
    // part of the check.
    static QStringList column(const QAbstractItemModel& model, int role)
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values << model.data(model.index(row, 0), role).toString();
        return values;
    }

    QTemporaryDir m_dir;
};

} // namespace

// Application 12 comes first as 3.4.5 and then again as 3.1.0. The second file replaces the
// content of the first row instead of adding one, so the order stays 12, 30 and the lower version
// wins because it was added last.
TEST_F(BundleFirmwareTest, FilesOfOneApplicationKeepTheLastAddedEvenWhenItIsOlder)
{
    const QString newer = writeFile(QStringLiteral("newer.kfiz"), {12, {3, 4, 5, 0}});
    const QString older = writeFile(QStringLiteral("older.kfiz"), {12, {3, 1, 0, 0}, true, {109, 63}});
    const QString other = writeFile(QStringLiteral("other.kfiz"), {30, {1, 0, 0, 0}});
    // An engine that has scanned nothing and an empty release list: the rows can only come from
    // the files appended below.
    BundleFirmwareListModel model(KivoFirmwareEngine(), {});
    // The tester listens to the model's signals and ends the run at the first one that contradicts
    // the model's state, such as an insert whose row count does not fit.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Three files are appended but two inserts are expected, since the replaced row must not be
    // reported as a new one.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.append(urls({newer, other}));
    model.append(urls({older}));

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(inserted.count(), 2) << "each new application is one inserted row";
    EXPECT_EQ(column(model, BundleFirmwareListModel::appRole), (QStringList{"12", "30"}));
    EXPECT_EQ(column(model, BundleFirmwareListModel::versionRole), (QStringList{"3.1.0", "1.0.0"}));
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, BundleFirmwareListModel::fileUrlRole).toString(), older);
    EXPECT_EQ(model.data(first, BundleFirmwareListModel::fileNameRole).toString(), QStringLiteral("older.kfiz"));
    EXPECT_TRUE(model.data(first, BundleFirmwareListModel::isEngSampleRole).toBool());
    // By name, each once, sorted as text.
    EXPECT_EQ(model.data(first, BundleFirmwareListModel::supportedHardwareVariantsRole).toStringList(),
              (QStringList{"Power module A", "Remote A"}));
    // The paths as URLs, as the engine task takes them.
    const QList<QUrl> picked = model.getUrls();
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0].toString(), older);
    EXPECT_EQ(picked[1].toString(), other);
    EXPECT_EQ(model.get(1).value(QStringLiteral("fileName")).toString(), QStringLiteral("other.kfiz"));
}

TEST_F(BundleFirmwareTest, FilesThatAddNoRowStillEndWithDataChanged)
{
    // Application 7 is never bundled, a file without images has nothing to
    // describe, and a file that does not open is skipped.
    const QString app7 = writeFile(QStringLiteral("app7.kfiz"), {7, {3, 4, 0, 0}});
    FirmwareImageWriter empty;
    // A requirement without an image still makes a file that can be written, so the model meets a
    // readable file with nothing to list.
    empty.add(FirmwareImageWriter::Requirement{});
    const QString noImages = m_dir.filePath(QStringLiteral("no-images.kfiz"));
    ASSERT_TRUE(empty.write(noImages));
    const QString missing = m_dir.filePath(QStringLiteral("missing.kfiz"));

    // A new model for each path keeps the counts apart: no rows and exactly one signal belong to
    // that file alone.
    for (const QString& path : {app7, noImages, missing}) {
        SCOPED_TRACE(path.toStdString());
        BundleFirmwareListModel model(KivoFirmwareEngine(), {});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.append(urls({path}));
        EXPECT_EQ(model.rowCount(), 0);
        // The signal comes even though the list is empty, so whoever waits for it learns that the
        // append has ended.
        EXPECT_EQ(changed.count(), 1);
    }
}

// For release 3.4, application 12 is there as 3.4.1, 3.4.5 and 3.4.2, and only 3.4.5 may stay. The
// highest one has the middle file name, so taking the first or the last file by name would fail.
TEST_F(BundleFirmwareTest, AMarketReleaseListsTheHighestSetOfEachApplicationOnce)
{
    writeFile(QStringLiteral("a.kfiz"), {12, {3, 4, 1, 0}}, true);
    writeFile(QStringLiteral("b.kfiz"), {12, {3, 4, 5, 0}}, true);
    writeFile(QStringLiteral("c.kfiz"), {12, {3, 4, 2, 0}}, true);
    // Build 9 does not show in the expected "30 3.4.0": the version text has three numbers.
    writeFile(QStringLiteral("d.kfiz"), {30, {3, 4, 0, 9}}, true);
    writeFile(QStringLiteral("e.kfiz"), {7, {3, 4, 0, 0}}, true);
    writeFile(QStringLiteral("f.kfiz"), {31, {3, 5, 0, 0}}, true);
    writeFile(QStringLiteral("sample.kfiz"), {32, {3, 4, 0, 0}, true}, true);
    // The catalogue is scanned here, after all its files are written.
    BundleFirmwareListModel model(catalogue(), {});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // This file lies outside the catalogue and gives one row that the release must replace, not
    // add to.
    model.append(urls({writeFile(QStringLiteral("picked.kfiz"), {40, {1, 0, 0, 0}})}));
    // Created after the append above, so the count covers the change of release alone.
    QSignalSpy cleared(&model, &BundleFirmwareListModel::dataCleared);

    model.appendFirmwareByMRVersion(QStringLiteral("3.4"));

    EXPECT_EQ(cleared.count(), 1);
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.data(model.index(row), BundleFirmwareListModel::appRole).toString() + QLatin1Char(' ')
                    + model.data(model.index(row), BundleFirmwareListModel::versionRole).toString();
    // Sorted because this test leaves the order of the rows open.
    rows.sort();
    // Not the 3.5 set, not application 7, not the engineering sample, and
    // the file picked before is gone.
    EXPECT_EQ(rows, (QStringList{"12 3.4.5", "30 3.4.0"}));
}

TEST_F(BundleFirmwareTest, AReleaseWithoutFirmwareAndTheCustomEntryOnlyEmptyTheList)
{
    writeFile(QStringLiteral("zero.kfiz"), {12, {0, 0, 0, 0}}, true);
    BundleFirmwareListModel model(catalogue(), {});
    // The custom entry is offered first even when the model is given no releases at all.
    const QString custom = model.mrVersions().front();
    for (const QString& choice : {QStringLiteral("9.9"), custom}) {
        SCOPED_TRACE(choice.toStdString());
        // Each round starts with a picked file, so an empty list at the end shows that the row was
        // removed and was not just missing.
        model.append(urls({writeFile(QStringLiteral("picked.kfiz"), {40, {1, 0, 0, 0}})}));
        ASSERT_EQ(model.rowCount(), 1);
        QSignalSpy cleared(&model, &BundleFirmwareListModel::dataCleared);
        model.appendFirmwareByMRVersion(choice);
        EXPECT_EQ(cleared.count(), 1);
        // The custom entry's label is no version: no 0.x firmware comes in.
        EXPECT_EQ(model.rowCount(), 0);
    }
}

TEST_F(BundleFirmwareTest, TheSelectorOffersTheCustomEntryThenReleasesTheCatalogueHasFirmwareOf)
{
    writeFile(QStringLiteral("a.kfiz"), {12, {3, 4, 2, 0}}, true);
    writeFile(QStringLiteral("b.kfiz"), {30, {2, 1, 0, 0}}, true);
    writeFile(QStringLiteral("c.kfiz"), {7, {3, 6, 0, 0}}, true);
    const BundleFirmwareListModel model(catalogue(), {"3.6", "3.5", "3.4", "3.4", "2.1.0.0", "2"});
    EXPECT_EQ(model.mrVersions(),
              (QStringList{qtTrId("gui.bundle.item.custom"), "3.4", "2.1.0.0", "2"}))
        << "3.6 only has firmware of application 7, 3.5 none";
}

TEST_F(BundleFirmwareTest, RowsOutOfRangeAreLeftAlone)
{
    BundleFirmwareListModel model(KivoFirmwareEngine(), {});
    model.append(urls({writeFile(QStringLiteral("a.kfiz"), {12, {3, 4, 2, 0}})}));
    // append() itself emits dataChanged, so the spy starts after it and must then stay at zero.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // With one row, index 1 is the first past the end and -1 lies before the start; both ends are
    // tried.
    model.set(1, BundleFirmwareListModel::Firmware{});
    model.set(-1, BundleFirmwareListModel::Firmware{});
    model.remove(1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.get(3).value(QStringLiteral("fileUrl")).toString(), QString());
    // 999 is no role of the model; a valid row with an unknown role gives an invalid value, as
    // does a known role without a row.
    EXPECT_FALSE(model.data(model.index(0), 999).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), BundleFirmwareListModel::appRole).isValid());
}

TEST(BundleConfigList, AppendsAreInsertedRowsAndEndWithDataChanged)
{
    BundleConfigListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.append(QStringLiteral("file:///data/chair.A.kci"));
    model.append(QStringLiteral("file:///data/second.kci"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(changed.count(), 2);
    // The first argument of dataChanged is the top left index. The second append reports row 1,
    // the row it added, and not the whole list.
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);
    // The file name keeps its inner dot and its extension; the URL role drops the scheme and
    // leaves the local path.
    EXPECT_EQ(model.data(model.index(0), BundleConfigListModel::fileNameRole).toString(), QStringLiteral("chair.A.kci"));
    EXPECT_EQ(model.data(model.index(0), BundleConfigListModel::fileUrlRole).toString(),
              QStringLiteral("/data/chair.A.kci"));
    EXPECT_EQ(model.getUrls().front().toString(), QStringLiteral("/data/chair.A.kci"));

    model.set(1, QStringLiteral("file:///data/third.kci"));
    EXPECT_EQ(model.get(1).value(QStringLiteral("fileName")).toString(), QStringLiteral("third.kci"));
    // There are two rows, so set(2) and remove(5) do nothing. remove(0) then drops chair.A.kci,
    // and third.kci moves up to row 0.
    model.set(2, QStringLiteral("file:///data/none.kci"));
    model.remove(5);
    model.remove(0);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.get(0).value(QStringLiteral("fileUrl")).toString(), QStringLiteral("/data/third.kci"));
    // Past the end the map still has both keys with empty text, so a reader need not test for
    // them.
    EXPECT_EQ(model.get(1), (QVariantMap{{"fileName", QString()}, {"fileUrl", QString()}}));
}

// Only the last extension is cut: chair.A.kci gives "chair.A" and the second file is ignored. A
// name without an extension is used whole, and an empty list gives an empty name.
TEST(BundleConfigList, TheFirstConfigurationNamesTheBundle)
{
    const struct
    {
        QStringList files;
        QString name;
    } cases[] = {
        {{"file:///d/chair.A.kci", "file:///d/b.kci"}, "chair.A"},
        {{"file:///d/plain"}, "plain"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(' ').toStdString());
        BundleConfigListModel model;
        for (const QString& file : c.files)
            model.append(file);
        EXPECT_EQ(model.getFirstConfigName(), c.name);
    }
}

// The extension is judged on the file name alone. In C:/x.kcb/new the folder ends in .kcb but the
// file does not, so it becomes C:/x.kcb/new.kcb.
TEST(CreateBundle, SaveNamesGetTheBundleExtensionOnce)
{
    const struct
    {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"C:/out/new", "C:/out/new.kcb"},
        {"C:/out/new.kcb", "C:/out/new.kcb"},
        {"C:/x.kcb/new", "C:/x.kcb/new.kcb"},
        {"C:/x.kcb/a.kcb", "C:/x.kcb/a.kcb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateBundleModel::withBundleExtension(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.saved));
}

TEST(CreateBundle, TheBundleNameIsStoredAsGivenAndReadAsALocalPath)
{
    CreateBundleModel model;
    QSignalSpy changed(&model, &CreateBundleModel::bundleNameChanged);
    // The setter answers true for a change and false for the value it already has, and the second
    // call emits nothing.
    EXPECT_TRUE(model.set_bundleName(QStringLiteral("file:///data/dir/a.kcb")));
    EXPECT_FALSE(model.set_bundleName(QStringLiteral("file:///data/dir/a.kcb")));
    EXPECT_EQ(changed.count(), 1);
    // The property gives back the URL text as set, while get_bundleName() turns it into a path;
    // the two must not be mixed up.
    EXPECT_EQ(model.property("bundleName").toString(), QStringLiteral("file:///data/dir/a.kcb"));
    EXPECT_EQ(model.get_bundleName(), QStringLiteral("/data/dir/a.kcb"));
    EXPECT_EQ(model.filename(QStringLiteral("/dir/sub/b.kci")), QStringLiteral("b.kci"));
    // Both lists have this model as parent, so Qt deletes them with it.
    EXPECT_EQ(model.bundleConfigListModel()->parent(), &model);
    EXPECT_EQ(model.bundleFirmwareListModel()->parent(), &model);
}
