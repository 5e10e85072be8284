#include "KivoCommon/KivoCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

QString documentsFirmware()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Kivo Studio/firmware"));
}

QString programFirmware()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("firmware"));
}

// Removes the documents firmware folder (or link) before and after each test.
class KivoCoreTest : public ::testing::Test
{
protected:
    void SetUp() override { removeDocumentsFirmware(); }
    void TearDown() override { removeDocumentsFirmware(); }

    static void removeDocumentsFirmware()
    {
        const QFileInfo info(documentsFirmware());
        if (info.isSymLink())
            QFile::remove(info.filePath());
        else
            QDir(info.filePath()).removeRecursively();
    }

    KivoCore* core = KivoCore::create();
};

QStringList canonical(const QStringList& folders)
{
    QStringList result;
    for (const QString& folder : folders)
        result << QFileInfo(folder).canonicalFilePath();
    return result;
}

} // namespace

TEST_F(KivoCoreTest, CreateMakesOneCoreAndPublishesIt)
{
    EXPECT_EQ(KivoCore::create(), core);
    EXPECT_EQ(KivoCore::instance(), core);
    EXPECT_EQ(kivoCoreApi(), static_cast<KivoCoreAPI*>(core));

    publishKivoCoreApi(nullptr);
    EXPECT_EQ(kivoCoreApi(), nullptr);
    KivoCore::create();
    EXPECT_EQ(kivoCoreApi(), static_cast<KivoCoreAPI*>(core));
}

TEST_F(KivoCoreTest, ApplicationIdentifierIsProgramIdentifierAndVersion)
{
    const QString savedVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));

    qApp->setProperty("appProgramIdentifier", QStringLiteral("Kivo Studio PC"));
    EXPECT_EQ(core->applicationIdentifier(), QStringLiteral("Kivo Studio PC 1.2.3"));
    qApp->setProperty("appProgramIdentifier", QVariant());
    EXPECT_EQ(core->applicationIdentifier(), QStringLiteral(" 1.2.3"));

    QCoreApplication::setApplicationVersion(savedVersion);
}

TEST_F(KivoCoreTest, DataDirectoryIsAbsoluteAndMadeWhenMissing)
{
    const QString first = core->dataDirectory();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(first)) << first.toStdString();
    ASSERT_TRUE(QDir(first).removeRecursively());

    const QString again = core->dataDirectory();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(QFileInfo(again).isDir());
}

TEST_F(KivoCoreTest, FirmwareFoldersComeInOrderAndOnlyWhenTheyExist)
{
    const QString dataFirmware = QDir(core->dataDirectory()).filePath(QStringLiteral("firmware"));
    QDir(dataFirmware).removeRecursively();

    // The data folder's one is made; the documents one is listed only once it exists.
    QStringList folders = core->firmwareDirectories();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), dataFirmware);
    EXPECT_TRUE(QFileInfo(dataFirmware).isDir());
    EXPECT_FALSE(folders.contains(documentsFirmware()));

    ASSERT_TRUE(QDir().mkpath(documentsFirmware()));
    folders = core->firmwareDirectories();
    ASSERT_GE(folders.size(), 2);
    EXPECT_EQ(folders.at(0), dataFirmware);
    EXPECT_EQ(folders.at(1), documentsFirmware());
    // The program folder's one, when some test made it, comes last.
    EXPECT_LE(folders.size(), 3);
    if (folders.size() == 3) {
        EXPECT_EQ(folders.at(2), programFirmware());
    }
}

TEST_F(KivoCoreTest, FirmwareFolderReachedTwiceIsListedOnce)
{
    const QString dataFirmware = QDir(core->dataDirectory()).filePath(QStringLiteral("firmware"));
    ASSERT_TRUE(QDir().mkpath(dataFirmware));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(documentsFirmware()).path()));
    ASSERT_TRUE(QFile::link(dataFirmware, documentsFirmware()));

    const QStringList folders = core->firmwareDirectories();
    EXPECT_EQ(folders.first(), dataFirmware);
    EXPECT_FALSE(folders.contains(documentsFirmware()));
    const QStringList real = canonical(folders);
    EXPECT_EQ(QSet<QString>(real.begin(), real.end()).size(), real.size());
}

TEST_F(KivoCoreTest, ProgramFirmwareFolderIsListedWhenItExists)
{
    // The program folder is shared by parallel test processes: make it,
    // look, and remove it only when this test made it.
    const bool made = !QFileInfo::exists(programFirmware());
    ASSERT_TRUE(QDir().mkpath(programFirmware()));
    const QStringList folders = core->firmwareDirectories();
    if (made)
        QDir(programFirmware()).removeRecursively();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders.at(1), programFirmware());
}

TEST_F(KivoCoreTest, FirmwareDirectoryIsTheFirstFolderAndNeverEmpty)
{
    const QString dataFirmware = QDir(core->dataDirectory()).filePath(QStringLiteral("firmware"));
    QDir(dataFirmware).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(documentsFirmware()));

    // Even with only the documents folder present, downloads go to the data folder.
    EXPECT_EQ(core->firmwareDirectory(), dataFirmware);
    EXPECT_TRUE(QFileInfo(dataFirmware).isDir());
    EXPECT_EQ(core->firmwareDirectory(), core->firmwareDirectories().first());
}
