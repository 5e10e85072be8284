#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/common/firmware/FirmwareSetSupport.h"
#include "tests/common/update/UpdateTestCore.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

using FirmwareSetTest::image;
using FirmwareSetTest::set;
using KivoTest::FirmwareImageWriter;

class KivoFirmwareEngineTest : public DocumentTest
{
protected:
    // A folder of the temporary tree, made on first use.
    QString folder(const QString& name)
    {
        QDir(m_root.path()).mkpath(name);
        return m_root.filePath(name);
    }

    void writeFile(const QString& path, std::initializer_list<FirmwareImageWriter::Image> images)
    {
        FirmwareImageWriter writer;
        for (const auto& i : images)
            writer.add(i);
        writer.add(FirmwareImageWriter::Requirement{});
        ASSERT_TRUE(writer.write(path)) << path.toStdString();
    }

    QTemporaryDir m_root;
};

std::vector<int> buildsOf(const Kivo::FirmwareSetList& sets)
{
    std::vector<int> builds;
    for (const auto& s : sets)
        builds.push_back(s.empty() ? -1 : s.front()->data().build);
    return builds;
}

} // namespace

TEST_F(KivoFirmwareEngineTest, ScanReadsEveryFolderAndSkipsDuplicates)
{
    const auto a = FirmwareImageWriter::image(7, 5, 1, 0, 1);
    const auto b = FirmwareImageWriter::image(7, 5, 1, 0, 2);
    writeFile(folder(QStringLiteral("one")) + QStringLiteral("/a.kfiz"), {a});
    writeFile(folder(QStringLiteral("two")) + QStringLiteral("/a-again.kfiz"), {a});
    writeFile(folder(QStringLiteral("two")) + QStringLiteral("/b.kfiz"), {b});
    // Same id, app and version, only type and start address differ: still a duplicate.
    auto retyped = b;
    retyped.type = 3;
    retyped.startAddr = 0x100u;
    writeFile(folder(QStringLiteral("three")) + QStringLiteral("/b-retyped.kfiz"), {retyped});
    QFile::link(folder(QStringLiteral("two")) + QStringLiteral("/b.kfiz"),
                folder(QStringLiteral("three")) + QStringLiteral("/link.kfiz"));
    writeFile(folder(QStringLiteral("three")) + QStringLiteral("/other.bin"),
              {FirmwareImageWriter::image(9, 1, 0, 0, 0)});

    KivoFirmwareEngine catalogue;
    LogCapture log;
    catalogue.scanFolders({folder(QStringLiteral("one")), folder(QStringLiteral("two")),
                           folder(QStringLiteral("three")), m_root.filePath(QStringLiteral("missing"))});
    const auto sets = catalogue.activeFirmwareSets();
    std::vector<int> builds = buildsOf(*sets);
    std::sort(builds.begin(), builds.end());
    EXPECT_EQ(builds, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.count(QStringLiteral("Skipping duplicate firmware")), 2) << log.joined().toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Firmware loaded: ")), 2);
}

TEST_F(KivoFirmwareEngineTest, ScanReadsTheCoresFirmwareFoldersAndNoneWithoutACore)
{
    UpdateTestCore core;
    writeFile(core.firmwareDirectory() + QStringLiteral("/a.kfiz"), {FirmwareImageWriter::image(7, 5, 0, 0, 1)});
    KivoFirmwareEngine catalogue;
    publishKivoCoreApi(&core);
    catalogue.scanForFirmware();
    publishKivoCoreApi(nullptr);
    ASSERT_EQ(catalogue.activeFirmwareSets()->size(), 1u);
    EXPECT_EQ(catalogue.activeFirmwareSets()->front().front()->sourceFile(),
              QDir(core.firmwareDirectory()).absoluteFilePath(QStringLiteral("a.kfiz")));
    catalogue.scanForFirmware();
    EXPECT_TRUE(catalogue.activeFirmwareSets()->empty());
}

TEST_F(KivoFirmwareEngineTest, UnreadableFilesAddOneEmptySetThatQueriesNeverSelect)
{
    const QString dir = folder(QStringLiteral("fw"));
    QFile junk(dir + QStringLiteral("/junk.kfiz"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();
    QFile::copy(junk.fileName(), dir + QStringLiteral("/junk2.kfiz"));
    writeFile(dir + QStringLiteral("/good.kfiz"), {FirmwareImageWriter::image(7, 5, 0, 0, 0)});

    KivoFirmwareEngine catalogue;
    catalogue.scanFolders({dir});
    EXPECT_EQ(catalogue.activeFirmwareSets()->size(), 2u);
    EXPECT_EQ(catalogue.compatibleFirmwareSets(1, 0, {5, 0, 0, 0}).size(), 1u);
    EXPECT_EQ(catalogue.availableVersions(false), QList<VersionList>({{5, 0, 0, 0}}));
}

TEST_F(KivoFirmwareEngineTest, OverrideAndScannedListsSwitch)
{
    writeFile(folder(QStringLiteral("fw")) + QStringLiteral("/scanned.kfiz"),
              {FirmwareImageWriter::image(7, 5, 0, 0, 1)});
    KivoFirmwareEngine catalogue;
    catalogue.scanFolders({folder(QStringLiteral("fw"))});
    const Kivo::FirmwareSetList override = {set({image(7, {5, 0, 0, 2})}), set({image(7, {5, 0, 0, 3})})};

    catalogue.useFirmwareSets(override);
    EXPECT_TRUE(catalogue.isUsingOverride());
    EXPECT_EQ(buildsOf(catalogue.compatibleFirmwareSets(1, 0, {0})), (std::vector<int>{2, 3}));
    // Using the list in use again keeps it.
    catalogue.useFirmwareSets(*catalogue.activeFirmwareSets());
    EXPECT_EQ(buildsOf(*catalogue.activeFirmwareSets()), (std::vector<int>{2, 3}));
    // A rescan fills the scanned list only.
    catalogue.scanFolders({folder(QStringLiteral("fw"))});
    EXPECT_EQ(buildsOf(*catalogue.activeFirmwareSets()), (std::vector<int>{2, 3}));

    catalogue.useScannedFirmware();
    EXPECT_FALSE(catalogue.isUsingOverride());
    EXPECT_EQ(buildsOf(catalogue.compatibleFirmwareSets(1, 0, {0})), (std::vector<int>{1}));
    catalogue.useFirmwareSets({});
    EXPECT_TRUE(catalogue.activeFirmwareSets()->empty());
}

TEST_F(KivoFirmwareEngineTest, ACopyKeepsItsListsWhenTheSourceRescansOrSwitches)
{
    const QString dir = folder(QStringLiteral("fw"));
    writeFile(dir + QStringLiteral("/a.kfiz"), {FirmwareImageWriter::image(7, 5, 0, 0, 1)});
    KivoFirmwareEngine source;
    source.scanFolders({dir});
    const KivoFirmwareEngine copy(source);
    const auto held = copy.activeFirmwareSets();

    writeFile(dir + QStringLiteral("/b.kfiz"), {FirmwareImageWriter::image(7, 5, 0, 0, 2)});
    source.scanFolders({dir});
    source.useFirmwareSets({set({image(7, {9, 0, 0, 0})})});
    EXPECT_EQ(source.activeFirmwareSets()->size(), 1u);
    EXPECT_EQ(source.scannedFirmwareSets()->size(), 2u);

    EXPECT_EQ(buildsOf(*copy.activeFirmwareSets()), (std::vector<int>{1}));
    EXPECT_EQ(copy.activeFirmwareSets(), held);
    EXPECT_FALSE(copy.isUsingOverride());

    KivoFirmwareEngine assigned;
    assigned = source;
    EXPECT_TRUE(assigned.isUsingOverride());
    source.useScannedFirmware();
    EXPECT_EQ(assigned.activeFirmwareSets()->front().front()->version(), VersionList({9, 0, 0, 0}));
}

TEST_F(KivoFirmwareEngineTest, ReadersHoldWholeListsWhileAnotherThreadSwitches)
{
    KivoFirmwareEngine catalogue;
    const Kivo::FirmwareSetList one = {set({image(7, {1, 0, 0, 0})})};
    const Kivo::FirmwareSetList three = {set({image(7, {1})}), set({image(7, {2})}), set({image(7, {3})})};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            catalogue.useFirmwareSets(i % 2 ? one : three);
            catalogue.useScannedFirmware();
        }
    });
    int odd = 0;
    for (int i = 0; i < 2000; ++i) {
        const auto sets = catalogue.activeFirmwareSets();
        const size_t size = sets->size();
        odd += size != 0 && size != 1 && size != 3;
        for (const auto& s : *sets)
            odd += s.size() != 1;
        catalogue.availableVersions(true);
    }
    writer.join();
    EXPECT_EQ(odd, 0);
}

TEST(KivoFirmwareEngineQueries, AvailableVersionsAreSortedDistinctAndCanLeaveOutApplications6To8)
{
    KivoFirmwareEngine catalogue;
    catalogue.useFirmwareSets({
        set({image(1, {7, 1, 0, 3})}),
        set({image(7, {6, 0, 0, 0}, 0), image(3, {6, 1, 0, 0}, 2)}), // first image is of application 7
        set({image(2, {7, 1, 0, 3})}),
        set({image(2, {7, 1})}),
        set({}),
        set({image(6, {1, 0, 0, 0})}),
        set({image(8, {2, 0, 0, 0})}),
        set({image(4, {7, 0, 9, 9})}),
        set({image(4, {10, 0, 0, 0})}),
    });
    EXPECT_EQ(catalogue.availableVersions(true),
              QList<VersionList>({{7, 0, 9, 9}, {7, 1, 0, 0}, {7, 1, 0, 3}, {10, 0, 0, 0}}));
    EXPECT_EQ(catalogue.availableVersions(false),
              QList<VersionList>({{1, 0, 0, 0}, {2, 0, 0, 0}, {6, 0, 0, 0}, {7, 0, 9, 9}, {7, 1, 0, 0}, {7, 1, 0, 3},
                                  {10, 0, 0, 0}}));
}

TEST(KivoFirmwareEngineQueries, CompatibleAndVersionQueriesKeepSetsWithOneMatchingImage)
{
    KivoFirmwareEngine catalogue;
    auto sample = image(7, {6, 2, 0, 0}, 2, true);
    auto other = std::make_shared<Kivo::Firmware>(std::make_unique<Kivo::FirmwareRecord>());
    other->data().major = 6;
    other->data().minor = 2;
    other->addRequirement(std::make_shared<Kivo::FirmwareReq>(5, 1, 2, 6, 0, 0, -1));
    catalogue.useFirmwareSets({set({sample}), set({image(7, {6, 2, 1, 4}), other}), set({image(7, {6, 3, 0, 0})})});

    EXPECT_EQ(catalogue.firmwareSetsWithVersion({6, 2}).size(), 1u); // the engineering sample is no match
    EXPECT_EQ(catalogue.firmwareSetsWithVersion({6}).size(), 2u);
    EXPECT_EQ(catalogue.compatibleFirmwareSets(5, 2, {6, 1, 0, 0}).size(), 1u);
    EXPECT_TRUE(catalogue.compatibleFirmwareSets(5, 3, {6, 1, 0, 0}).empty());
    EXPECT_TRUE(catalogue.compatibleFirmwareSets(5, 2, {5, 9, 0, 0}).empty());
    EXPECT_EQ(catalogue.compatibleFirmwareSets(1, 0, {0}).size(), 2u);
}

TEST(KivoFirmwareEngineQueries, DuplicatesNeedTheSameImagesInTheSameOrder)
{
    auto a = image(7, {1, 0, 0, 0});
    auto b = image(7, {1, 0, 0, 1});
    auto retyped = image(7, {1, 0, 0, 0}, 3);
    retyped->data().startAddr = 0x42u;
    EXPECT_TRUE(KivoFirmwareEngine::isDuplicate(set({a, b}), set({retyped, b})));
    EXPECT_FALSE(KivoFirmwareEngine::isDuplicate(set({a, b}), set({b, a})));
    EXPECT_FALSE(KivoFirmwareEngine::isDuplicate(set({a}), set({a, b})));
    auto otherId = image(7, {1, 0, 0, 0});
    otherId->data().id = 4;
    EXPECT_FALSE(KivoFirmwareEngine::isDuplicate(set({a}), set({otherId})));
    EXPECT_TRUE(KivoFirmwareEngine::isDuplicate(set({}), set({})));
}
