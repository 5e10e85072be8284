#pragma once

#include "KivoCommon/logging/Logging.h"

#include <QByteArray>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

// Shared by the tests of the running application log.
namespace KivoLogTest {

// The log of the test process, base name "test". It lives on one thread
// "thread_logging" for the whole process (an object moves to a thread only
// once); the first call starts that thread.
Kivo::Logging* log();
QThread* logThread();

QString logFolder();
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);
// The decrypted lines of a log file under the key setting; empty when unreadable.
QStringList fileLines(const QString& path);
// A log file of the test set written by the program's writer.
void writeLogFile(const QString& fileName, const QByteArray& lines);
// Waits until the log's thread has handled everything posted so far.
void drain();
QtMessageHandler currentHandler();

// Makes writes past `bytes` in any file of the process fail (EFBIG) while it
// lives: a full disk, for one test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
};

// Calls ask, then runs a local event loop until signal arrives (queued), as
// the program's callers do; fails the test after 10 s.
template <typename Arg, typename Signal>
Arg waitFor(Signal signal, const std::function<void()>& ask)
{
    QEventLoop loop;
    QObject context;
    Arg result;
    bool answered = false;
    QObject::connect(
        log(), signal, &context,
        [&](const Arg& value) {
            result = value;
            answered = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    ask();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!answered)
        loop.exec();
    EXPECT_TRUE(answered) << "no answer within 10 s";
    return result;
}

inline QStringList waitForLatestLogData(const std::function<void()>& ask)
{
    return waitFor<QStringList>(&Kivo::Logging::latestLogData, ask);
}

inline QString waitForLogsExported(const std::function<void()>& ask)
{
    return waitFor<QString>(&Kivo::Logging::logsExported, ask);
}

// Calls ask and checks that the answer was emitted before it returned.
template <typename Arg, typename Signal>
Arg answeredAtOnce(Signal signal, const std::function<void()>& ask)
{
    QObject context;
    Arg result;
    bool answered = false;
    QObject::connect(
        log(), signal, &context,
        [&](const Arg& value) {
            result = value;
            answered = true;
        },
        Qt::DirectConnection);
    ask();
    EXPECT_TRUE(answered) << "not answered before the call returned";
    return result;
}

// Clean settings, folders and access level per test; stops the log afterwards.
class LoggingFiles : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void startLog();
    static void stopLog();
};

} // namespace KivoLogTest
