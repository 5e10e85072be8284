#include "KivoCommon/files/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int mode(const QString& path)
{
    struct stat info = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return int(info.st_mode & 0777);
}

} // namespace

TEST(PrivateTempFolder, FoldersAndFilesAreTheUsersOnly)
{
    QTemporaryDir root;
    PrivateTempFolder folder(root.path());
    ASSERT_TRUE(folder.isUsable());
    EXPECT_EQ(mode(PrivateTempFolder::userFolder(root.path())), 0700);
    EXPECT_EQ(mode(folder.path()), 0700);
    const QString a = folder.createFile();
    const QString b = folder.createFile();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_EQ(mode(a), 0600);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QLatin1Char('{')));
    EXPECT_EQ(QFileInfo(a).fileName().size(), 38);
}

TEST(PrivateTempFolder, LeftoversOfEndedRunsAreSweptAndLiveRunsKept)
{
    QTemporaryDir root;
    const QString user = PrivateTempFolder::userFolder(root.path());
    ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/run-dead")));
    QFile lock(user + QStringLiteral("/run-dead/lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    QFile leftover(user + QStringLiteral("/run-dead/{left-over}"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    auto live = std::make_unique<PrivateTempFolder>(root.path());
    const QString liveFile = live->createFile();
    PrivateTempFolder next(root.path());
    EXPECT_FALSE(QFile::exists(user + QStringLiteral("/run-dead")));
    EXPECT_TRUE(QFile::exists(liveFile));
    const QString livePath = live->path();
    live.reset();
    EXPECT_FALSE(QFile::exists(livePath)); // a run removes its own folder when it ends
}

TEST(PrivateTempFolder, FolderThatIsALinkIsNotUsed)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(PrivateTempFolder::userFolder(root.path())).constData()),
              0);
    PrivateTempFolder folder(root.path());
    EXPECT_FALSE(folder.isUsable());
    EXPECT_TRUE(folder.createFile().isEmpty());
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(PrivateTempFolder, WideOpenFolderOfTheUserIsClosedAgain)
{
    QTemporaryDir root;
    const QString user = PrivateTempFolder::userFolder(root.path());
    ASSERT_EQ(::mkdir(QFile::encodeName(user).constData(), 0777), 0);
    ::chmod(QFile::encodeName(user).constData(), 0777);
    PrivateTempFolder folder(root.path());
    EXPECT_TRUE(folder.isUsable());
    EXPECT_EQ(mode(user), 0700);
}
