#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "tests/common/files/CodecTestSupport.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>


namespace {

using KivoTest::FirmwareImageWriter;
using Image = FirmwareImageWriter::Image;
using Requirement = FirmwareImageWriter::Requirement;

class KivoKFITest : public DocumentTest
{
protected:
    QString write(const FirmwareImageWriter& writer, const QString& name = QStringLiteral("set.kfiz"))
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writer.write(path));
        return path;
    }

    QTemporaryDir m_dir;
};

Image typed(int type, int build = 0)
{
    Image image = FirmwareImageWriter::image(7, 5, 1, 0, build, type);
    image.bytes = "type " + QByteArray::number(type) + " build " + QByteArray::number(build);
    return image;
}

} // namespace

TEST_F(KivoKFITest, ImagesComeOutByAscendingTypeAndEqualTypesKeepRowOrder)
{
    FirmwareImageWriter writer;
    for (const Image& image : {typed(2, 1), typed(0), typed(256), typed(2, 2), typed(1)})
        writer.add(image);
    writer.add(Requirement{});
    KivoKFI file(write(writer));
    const Kivo::FirmwareSet set = file.readFirmware();
    ASSERT_EQ(set.size(), 5u) << file.errorText().toStdString();
    std::vector<std::pair<int, int>> order;
    for (const auto& image : set)
        order.emplace_back(image->data().type, image->data().build);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {2, 2}, {256, 0}}));
    EXPECT_EQ(set.at(2)->imageData(), QByteArrayLiteral("type 2 build 1"));
    EXPECT_TRUE(file.errorText().isEmpty());
}

TEST_F(KivoKFITest, EveryRequirementIsSharedByEveryImageAndTheFileIsTheSource)
{
    FirmwareImageWriter writer;
    writer.add(typed(0)).add(typed(1)).add(typed(2));
    writer.add(Requirement{3, 1, 4, 5, 1, 2}).add(Requirement{4, 0, 0, 0, 0, 0});
    const QString path = write(writer);
    const Kivo::FirmwareSet set = KivoKFI(path).readFirmware();
    ASSERT_EQ(set.size(), 3u);
    for (const auto& image : set) {
        ASSERT_EQ(image->requirements().size(), 2u);
        EXPECT_EQ(image->requirements().at(0), set.front()->requirements().at(0));
        EXPECT_EQ(image->requirements().at(1), set.front()->requirements().at(1));
        EXPECT_EQ(image->sourceFile(), path);
    }
    const Kivo::FirmwareReq& first = *set.front()->requirements().front();
    EXPECT_EQ(std::vector<int>({first.hwVariant(), first.hwVersionMin(), first.hwVersionMax(), first.swMajorMin(),
                                first.swMinorMin(), first.swRevMin(), first.firmwareModuleId()}),
              std::vector<int>({3, 1, 4, 5, 1, 2, -1}));
    EXPECT_EQ(set.front()->requirements().at(1)->hwVariant(), 4);
}

TEST_F(KivoKFITest, RowFieldsAndNegativeValuesReadAsWritten)
{
    Image image = FirmwareImageWriter::image(22, -1, 2, 3, -4, 1);
    image.id = -7;
    image.startAddr = 0xFF001234u;
    image.upgradeType = 10;
    image.engSample = true;
    FirmwareImageWriter writer;
    writer.add(image).add(Requirement{-1, -2, -1, -3, 0, 0});
    const Kivo::FirmwareSet set = KivoKFI(write(writer)).readFirmware();
    ASSERT_EQ(set.size(), 1u);
    const Kivo::FirmwareRecord& r = set.front()->data();
    EXPECT_EQ(std::vector<int>({r.id, r.app, r.major, r.minor, r.rev, r.build, r.type, r.upgradeType}),
              std::vector<int>({-7, 22, -1, 2, 3, -4, 1, 10}));
    EXPECT_EQ(r.startAddr, 0xFF001234u);
    EXPECT_TRUE(r.engSample);
    const Kivo::FirmwareReq& req = *set.front()->requirements().front();
    EXPECT_EQ(req.hwVariant(), -1);
    EXPECT_EQ(req.hwVersionMin(), -2);
    EXPECT_EQ(req.swMajorMin(), -3);
}

TEST_F(KivoKFITest, WithoutRequirementRowsTheImagesFitNowhere)
{
    FirmwareImageWriter writer;
    writer.add(typed(2));
    const Kivo::FirmwareSet set = KivoKFI(write(writer)).readFirmware();
    ASSERT_EQ(set.size(), 1u);
    EXPECT_TRUE(set.front()->requirements().empty());
    EXPECT_FALSE(set.front()->isCompatible(1, 0, {9, 9, 9, 9}));
}

TEST_F(KivoKFITest, OlderFilesWithoutTheEngineeringSampleColumnHoldMarketReleases)
{
    FirmwareImageWriter writer(FirmwareImageWriter::Layout::WithoutEngSample);
    writer.add(typed(2)).add(Requirement{});
    KivoKFI file(write(writer));
    QVariantHash tables;
    ASSERT_TRUE(file.readTables(tables));
    const QVariantHash row = tables.value(QStringLiteral("firmware")).toList().front().toHash();
    EXPECT_FALSE(row.contains(QStringLiteral("engSample")));
    const Kivo::FirmwareSet set = file.readFirmware();
    ASSERT_EQ(set.size(), 1u);
    EXPECT_TRUE(set.front()->isMarketRelease());
}

TEST_F(KivoKFITest, UnusableFilesGiveAnEmptySetAndSayWhy)
{
    struct Case
    {
        const char* name;
        FirmwareImageWriter writer;
        const char* reason;
    };
    FirmwareImageWriter noRequirements(FirmwareImageWriter::Layout::WithoutRequirements);
    noRequirements.add(typed(2));
    FirmwareImageWriter noUpgradeType(FirmwareImageWriter::Layout::WithoutUpgradeType);
    noUpgradeType.add(typed(2)).add(Requirement{});
    FirmwareImageWriter noImages;
    noImages.add(Requirement{});
    const Case cases[] = {
        {"no requirement table", noRequirements, "requirement table"},
        {"no upgrade_type column", noUpgradeType, "firmware table"},
        {"no image rows", noImages, "no images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivoKFI file(write(c.writer, QString::fromLatin1(c.name) + QStringLiteral(".kfiz")));
        EXPECT_TRUE(file.readFirmware().empty());
        EXPECT_TRUE(file.errorText().contains(QLatin1String(c.reason))) << file.errorText().toStdString();
    }

    const QString notADatabase = m_dir.filePath(QStringLiteral("plain.kfiz"));
    CodecTest::writeFile(notADatabase, QByteArray(4096, 'x'));
    for (const QString& path : {notADatabase, m_dir.filePath(QStringLiteral("missing.kfiz")), m_dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        KivoKFI file(path);
        EXPECT_TRUE(file.readFirmware().empty());
        EXPECT_FALSE(file.errorText().isEmpty());
    }
}

// A file from outside is opened only when it is a regular file within the
// size limit: the rest is refused before a byte is copied, the file named.
TEST_F(KivoKFITest, OnlyRegularFilesWithinTheLimitAreOpenedFromOutside)
{
    FirmwareImageWriter writer;
    writer.add(typed(2)).add(Requirement{});
    const QString good = write(writer);
    const QString huge = m_dir.filePath(QStringLiteral("huge.kfiz"));
    {
        QFile sparse(huge);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(KivoKFI::maxFileSize + 1));
    }
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.kfiz"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        QString path;
        const char* refusal;
    } cases[] = {
        {good, nullptr},
        {huge, "is larger than"},
        {fifo, "is not a regular file"},
        {m_dir.path(), "is not a regular file"},
        {m_dir.filePath(QStringLiteral("missing.kfiz")), "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString refusal;
        const std::unique_ptr<KivoKFI> file = KivoKFI::openChecked(c.path, &refusal);
        if (!c.refusal) {
            ASSERT_TRUE(file);
            EXPECT_EQ(file->readFirmware().size(), 1u);
            continue;
        }
        EXPECT_FALSE(file);
        EXPECT_TRUE(refusal.startsWith(QDir::toNativeSeparators(c.path))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
    }
}

TEST_F(KivoKFITest, ADamagedOrEmptyImageMakesTheWholeFileUnusable)
{
    const QByteArray good = Kivo::ImageCompression::compress(QByteArrayLiteral("a firmware image of some length"));
    QByteArray changed = good;
    changed[changed.size() - 1] = char(changed.at(changed.size() - 1) ^ 0x01);
    struct Case
    {
        const char* name;
        QVariant stream;
    };
    const Case cases[] = {
        {"cut short", good.left(good.size() - 6)},
        {"checksum changed", changed},
        {"not zlib", QByteArrayLiteral("plain bytes")},
        {"empty stream", Kivo::ImageCompression::compress(QByteArray())},
        {"empty blob", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image damaged = typed(2, 1);
        damaged.stream = c.stream.isValid() ? c.stream : QVariant(QByteArray());
        FirmwareImageWriter writer;
        writer.add(typed(0)).add(damaged).add(Requirement{});
        KivoKFI file(write(writer, QString::fromLatin1(c.name)));
        EXPECT_TRUE(file.readFirmware().empty());
        EXPECT_TRUE(file.errorText().startsWith(QStringLiteral("image 1: "))) << file.errorText().toStdString();
    }
}

TEST_F(KivoKFITest, AZlibBombIsRefusedWithoutInflatingItWhole)
{
    const qint64 inflated = qint64(256) << 20;
    const QByteArray bomb = FirmwareImageWriter::zlibBomb(inflated);
    ASSERT_LT(bomb.size(), 2 << 20);
    Image image = typed(2);
    image.stream = bomb;
    FirmwareImageWriter writer;
    writer.add(image).add(Requirement{});
    const QString path = write(writer);

    KivoKFI file(path);
    EXPECT_TRUE(file.readFirmware().empty());
    EXPECT_TRUE(file.errorText().contains(QString::number(Kivo::ImageCompression::maxImageSize)))
        << file.errorText().toStdString();
    // The decoder's own buffer stops one byte past the limit, far from the
    // 256 MiB the stream asks for.
    const Kivo::ImageCompression::Result decoded = Kivo::ImageCompression::inflate(bomb);
    EXPECT_EQ(decoded.status, Kivo::ImageCompression::Status::TooLarge);
    EXPECT_TRUE(decoded.bytes.isEmpty());
    EXPECT_GT(decoded.largestBuffer, 0);
    EXPECT_LE(decoded.largestBuffer, qint64(Kivo::ImageCompression::maxImageSize) + 1);
}

TEST_F(KivoKFITest, MoreImagesThanAFileMayHoldAreRefused)
{
    FirmwareImageWriter writer;
    for (int i = 0; i <= Kivo::ImageCompression::maxImagesPerFile; ++i)
        writer.add(typed(2, i));
    writer.add(Requirement{});
    KivoKFI file(write(writer));
    EXPECT_TRUE(file.readFirmware().empty());
    EXPECT_TRUE(file.errorText().contains(QStringLiteral("257 images"))) << file.errorText().toStdString();
}

TEST_F(KivoKFITest, IsNeverWritten)
{
    FirmwareImageWriter writer;
    writer.add(typed(2)).add(Requirement{});
    KivoKFI file(write(writer));
    EXPECT_FALSE(file.writeTables({{QStringLiteral("requirement"), QVariantList()}}));
}

// Every image records the file's SHA-256 as read; the file counts as
// unchanged only while it still has it. An image never read from a file
// has no digest and is never unchanged.
TEST_F(KivoKFITest, ImagesRecordTheFilesDigestAndNoticeAChangedFile)
{
    FirmwareImageWriter writer;
    writer.add(typed(2)).add(typed(1)).add(Requirement{});
    const QString path = write(writer);
    const Kivo::FirmwareSet set = KivoKFI(path).readFirmware();
    ASSERT_EQ(set.size(), 2u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    file.close();
    for (const auto& image : set) {
        EXPECT_EQ(image->sourceSha256(), digest);
        EXPECT_TRUE(image->isSourceUnchanged());
    }

    // Rewritten with one image more: same name, other content.
    writer.add(typed(3));
    write(writer);
    for (const auto& image : set)
        EXPECT_FALSE(image->isSourceUnchanged());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(set.front()->isSourceUnchanged());

    Kivo::Firmware unread(std::make_unique<Kivo::FirmwareRecord>());
    unread.setSourceFile(path);
    EXPECT_FALSE(unread.isSourceUnchanged());
}
