/*
 * Runs PrivateTempFolder against real directories under a throwaway root and checks what is then
 * on disk: permission bits, file names, which old run folders are gone, and how a user folder that
 * already exists is treated. The tests take that folder's path from userFolder(), so they can put
 * leftovers, a link or a wide-open directory there before the constructor runs. Sweeping has no
 * call of its own here: constructing another folder on the same root sets it off.
 */
#include "KivoCommon/files/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat() looks at a link itself, not at its target. The mask leaves the nine permission bits; if
// lstat() fails, the expectation reports the path and the result is 0.
int mode(const QString& path)
{
    struct stat info = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return int(info.st_mode & 0777);
}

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

// A run folder of the user's with a lock file nobody holds and a left-over
// document; aged: its last change a day ago.
QString makeUnlockedRun(const QString& user, const QString& name, bool aged, bool withLock = true)
{
    const QString run = user + QLatin1Char('/') + name;
    EXPECT_TRUE(QDir().mkpath(run));
    QStringList files{QStringLiteral("{left-over}")};
    if (withLock)
        files << QStringLiteral("lock");
    for (const QString& file : files) {
        QFile made(run + QLatin1Char('/') + file);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // The ageing has to come after the files are made, since each new entry sets the folder's
    // modification time back to now.
    if (aged) {
        struct timeval times[2] = {};
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 24 * 3600;
        EXPECT_EQ(::utimes(QFile::encodeName(run).constData(), times), 0);
    }
    return run;
}

} // namespace

TEST(PrivateTempFolder, AgedLeftoversOfEndedRunsAreSweptFreshAndLiveRunsKept)
{
    QTemporaryDir root;
    const QString user = PrivateTempFolder::userFolder(root.path());
    const QString aged = makeUnlockedRun(user, QStringLiteral("run-dead"), true);
    const QString agedWithoutLock = makeUnlockedRun(user, QStringLiteral("setup-crashed"), true, false);
    // A second instance starting at this moment: its lock file is there, not yet locked.
    const QString starting = makeUnlockedRun(user, QStringLiteral("run-starting"), false);

    // Held by pointer so that the run can be ended in mid-test with reset(), while the folder
    // constructed later is still there.
    auto live = std::make_unique<PrivateTempFolder>(root.path());
    ASSERT_TRUE(live->isUsable());
    EXPECT_TRUE(QFileInfo(live->path()).fileName().startsWith(QLatin1String("run-")));
    const QString liveFile = live->createFile();
    // The live run's folder aged: its lock keeps it.
    struct timeval times[2] = {};
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 24 * 3600;
    ASSERT_EQ(::utimes(QFile::encodeName(live->path()).constData(), times), 0);

    // This constructor does the sweep, so the leftovers and the aged live run must be in place by
    // now.
    PrivateTempFolder next(root.path());
    EXPECT_FALSE(QFile::exists(aged));
    EXPECT_FALSE(QFile::exists(agedWithoutLock));
    EXPECT_TRUE(QFile::exists(starting + QStringLiteral("/{left-over}")));
    EXPECT_TRUE(QFile::exists(liveFile));
    // Nothing but run folders stays behind: no folder of a setup.
    const QStringList left = QDir(user).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(left.filter(QStringLiteral("setup-")), QStringList()) << left.join(QLatin1Char(' ')).toStdString();
    // The three are run-starting, the live run and the run of next.
    EXPECT_EQ(left.size(), 3) << left.join(QLatin1Char(' ')).toStdString();

    const QString livePath = live->path();
    live.reset();
    EXPECT_FALSE(QFile::exists(livePath)); // a run removes its own folder when it ends
}

TEST(PrivateTempFolder, FolderThatIsALinkIsNotUsed)
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    // The link must exist before the constructor runs; symlink() would fail if something already
    // stood at that path.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(PrivateTempFolder::userFolder(root.path())).constData()),
              0);
    PrivateTempFolder folder(root.path());
    EXPECT_FALSE(folder.isUsable());
    EXPECT_TRUE(folder.createFile().isEmpty());
    // Nothing may have been created through the link in the folder it points to.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(PrivateTempFolder, WideOpenFolderOfTheUserIsClosedAgain)
{
    QTemporaryDir root;
    const QString user = PrivateTempFolder::userFolder(root.path());
    // mkdir() takes the umask off the mode it is given, so it is the chmod() after it that makes
    // the folder really 0777.
    ASSERT_EQ(::mkdir(QFile::encodeName(user).constData(), 0777), 0);
    ::chmod(QFile::encodeName(user).constData(), 0777);
    PrivateTempFolder folder(root.path());
    EXPECT_TRUE(folder.isUsable());
    EXPECT_EQ(mode(user), 0700);
}
