#include "KivoCommon/files/PrivateTempFolder.h"
#include "KivoCommon/firmware/Firmware.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kivo::Firmware;
using Kivo::FirmwareRecord;
using Kivo::FirmwareReq;

std::shared_ptr<Firmware> image(int type = 2, int upgradeType = 0, bool engSample = false)
{
    auto record = std::make_unique<FirmwareRecord>();
    record->app = 7;
    record->major = 5;
    record->minor = 2;
    record->rev = 3;
    record->build = 4;
    record->type = type;
    record->upgradeType = upgradeType;
    record->engSample = engSample;
    return std::make_shared<Firmware>(std::move(record));
}

std::shared_ptr<FirmwareReq> requirement(int variant, int hwMin, int hwMax, int major, int minor, int rev)
{
    return std::make_shared<FirmwareReq>(variant, hwMin, hwMax, major, minor, rev, -1);
}

} // namespace

TEST(Firmware, AssetsStartAtType256)
{
    struct Case { int type; bool asset; int slot; };
    for (const Case c : {Case{256, true, 0}, Case{258, true, 2}, Case{255, false, 255}, Case{2, false, 2}}) {
        SCOPED_TRACE(c.type);
        const auto firmware = image(c.type);
        EXPECT_EQ(firmware->isAsset(), c.asset);
        EXPECT_EQ(firmware->slotType(), c.slot);
    }
}

TEST(Firmware, NormalFirmwareDropsTheTopByteOfItsStartAddress)
{
    struct Case { int upgradeType; uint32_t expected; };
    for (const Case c : {Case{0, 0x00345678u}, Case{1, 0x12345678u}, Case{10, 0x12345678u}}) {
        SCOPED_TRACE(c.upgradeType);
        const auto firmware = image(2, c.upgradeType);
        firmware->data().startAddr = 0x12345678u;
        EXPECT_EQ(firmware->startAddress(), c.expected);
    }
}

TEST(Firmware, IapApplicationIsId22Only)
{
    for (const int app : {22, 7, 0, 23}) {
        SCOPED_TRACE(app);
        const auto firmware = image();
        firmware->data().app = app;
        EXPECT_EQ(firmware->isIapApp(), app == 22);
    }
}

TEST(Firmware, CompatibilityNeedsAMatchingRequirement)
{
    const auto firmware = image();
    firmware->addRequirement(requirement(60, 2, 4, 5, 1, 2));
    firmware->addRequirement(requirement(61, 1, 1, 0, 0, 0));
    struct Case { int variant; int hwMajor; VersionList installed; bool compatible; };
    const Case cases[] = {
        {60, 3, {5, 1, 2, 0}, true},   // exactly the minimum
        {60, 3, {5, 1, 1, 99}, false}, // below it whatever the build
        {60, 3, {5, 2, 0, 0}, true},
        {60, 2, {6, 0, 0, 0}, true},   // both ends of the hardware range
        {60, 4, {6, 0, 0, 0}, true},
        {60, 1, {6, 0, 0, 0}, false},
        {60, 5, {6, 0, 0, 0}, false},
        {61, 1, {0, 0, 0, 0}, true},   // the second requirement
        {62, 3, {6, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.variant << " hw " << c.hwMajor << " sw "
                                          << versionListToString(c.installed, 4).toStdString());
        EXPECT_EQ(firmware->isCompatible(c.variant, c.hwMajor, c.installed), c.compatible);
    }
}

TEST(Firmware, EngineeringSamplesAndImagesWithoutRequirementsFitNowhere)
{
    const auto sample = image(2, 0, true);
    sample->addRequirement(requirement(60, 0, 10, 0, 0, 0));
    EXPECT_FALSE(sample->isCompatible(60, 3, {9, 9, 9, 9}));
    EXPECT_FALSE(sample->hasVersion({5, 2}));
    EXPECT_FALSE(sample->isMarketRelease());
    EXPECT_FALSE(image()->isCompatible(60, 3, {9, 9, 9, 9}));
}

TEST(Firmware, HasVersionComparesTheCommonPrefix)
{
    const auto firmware = image(); // 5.2.3.4
    EXPECT_EQ(firmware->version(), (VersionList{5, 2, 3, 4}));
    EXPECT_TRUE(firmware->hasVersion({5, 2}));
    EXPECT_TRUE(firmware->hasVersion({5, 2, 3, 4}));
    EXPECT_FALSE(firmware->hasVersion({5, 3}));
    EXPECT_FALSE(firmware->hasVersion({5, 2, 3, 5}));
}

TEST(FirmwareRecord, ImageBytesLiveInAPrivateFileRemovedWithTheRecord)
{
    QString path;
    {
        const auto firmware = image();
        EXPECT_TRUE(firmware->imageData().isEmpty()); // never written
        const QByteArray bytes("\x01\x02\x00\x03image", 9);
        ASSERT_TRUE(firmware->data().setImageData(bytes));
        EXPECT_EQ(firmware->imageData(), bytes);
        ASSERT_TRUE(firmware->data().setImageData(QByteArray("second")));
        EXPECT_EQ(firmware->imageData(), QByteArray("second")); // rewritten, not appended
        path = firmware->data().imageFilePath();
        EXPECT_TRUE(path.startsWith(PrivateTempFolder::instance().path()));
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                                   | QFile::WriteOther),
                  QFile::Permissions());
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(FirmwareRecord, AFailedOrEmptyWriteIsReportedAndLeavesNoImage)
{
    FirmwareRecord record;
    EXPECT_FALSE(record.setImageData(QByteArray()));
    EXPECT_FALSE(record.hasImageData());

    // A temporary root that is a regular file: no private folder can be made.
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("file"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const PrivateTempFolder unusable(notAFolder);
    ASSERT_FALSE(unusable.isUsable());
    EXPECT_FALSE(record.setImageData(QByteArray("image"), unusable));
    EXPECT_FALSE(record.hasImageData());
    EXPECT_TRUE(record.imageData().isEmpty());

    // A good image replaced by an empty one is gone, not kept as stale bytes.
    ASSERT_TRUE(record.setImageData(QByteArray("image")));
    const QString path = record.imageFilePath();
    EXPECT_FALSE(record.setImageData(QByteArray()));
    EXPECT_TRUE(record.imageData().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}
