#include "KivoCommon/files/PrivateTempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* lockName = "lock";
// A run folder is made under this prefix, locked, and only then renamed to
// its run name.
constexpr const char* setupPrefix = "setup-";
// Folders younger than this are never judged: a run starting at this moment
// (or one of a build without the rename) may not hold its lock yet.
constexpr time_t sweepGraceSeconds = 15 * 60;

// The per-user folder exists, is ours, is no link and admits nobody else.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

bool isAged(const QByteArray& path, time_t now)
{
    struct stat info = {};
    return ::lstat(path.constData(), &info) == 0 && info.st_mtime + sweepGraceSeconds <= now;
}

// Whether nobody holds the folder's lock (also when it has none).
bool isAbandoned(const QByteArray& lockPath)
{
    const int fd = ::open(lockPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Removes the folders, older than the grace period, of runs whose lock
// nobody holds any more.
void sweepLeftovers(const QString& userFolder, const QString& ownRun)
{
    const QDir folder(userFolder);
    const time_t now = ::time(nullptr);
    for (const QString& run : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (run == ownRun)
            continue;
        const QString runPath = folder.filePath(run);
        if (!isAged(QFile::encodeName(runPath), now))
            continue;
        if (isAbandoned(QFile::encodeName(runPath + QLatin1Char('/') + QLatin1String(lockName))))
            QDir(runPath).removeRecursively();
    }
}

} // namespace

PrivateTempFolder& PrivateTempFolder::instance()
{
    static PrivateTempFolder folder(QDir::tempPath());
    return folder;
}

QString PrivateTempFolder::userFolder(const QString& tempRoot)
{
    return QDir(tempRoot).filePath(QStringLiteral("kivo-studio-%1").arg(::getuid()));
}

PrivateTempFolder::PrivateTempFolder(const QString& tempRoot)
{
    const QString user = userFolder(tempRoot);
    const QByteArray userPath = QFile::encodeName(user);
    ::mkdir(userPath.constData(), 0700);
    if (!isPrivateFolder(userPath))
        return;

    const QString id = QStringLiteral("%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    const QString run = QStringLiteral("run-") + id;
    const QString setupPath = QDir(user).filePath(QLatin1String(setupPrefix) + id);
    const QString runPath = QDir(user).filePath(run);
    if (::mkdir(QFile::encodeName(setupPath).constData(), 0700) != 0)
        return;
    const QByteArray lockPath = QFile::encodeName(QDir(setupPath).filePath(QLatin1String(lockName)));
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0
        || ::rename(QFile::encodeName(setupPath).constData(), QFile::encodeName(runPath).constData()) != 0) {
        QDir(setupPath).removeRecursively();
        return;
    }
    sweepLeftovers(user, run);
    m_path = runPath;
}

PrivateTempFolder::~PrivateTempFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString PrivateTempFolder::createFile() const
{
    if (m_path.isEmpty())
        return QString();
    const QString path = QDir(m_path).filePath(QUuid::createUuid().toString());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString();
    ::close(fd);
    return path;
}
