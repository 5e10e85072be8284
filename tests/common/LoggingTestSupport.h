#pragma once

#include "KivoCommon/logging/Logging.h"
#include "tests/support/TestEnvironment.h"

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
using KivoTest::readFile;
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

// How the answer to a call is awaited: in a local event loop over a queued
// connection, as the program's callers do (10 s at most), or before the
// call returns (a log that does not run answers at once).
enum class Await { InLocalLoop, BeforeReturn };

template <typename Arg, typename Signal>
Arg answerTo(Signal signal, const std::function<void()>& ask, Await await)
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
        await == Await::InLocalLoop ? Qt::QueuedConnection : Qt::DirectConnection);
    ask();
    if (await == Await::InLocalLoop && !answered) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(answered) << (await == Await::InLocalLoop ? "no answer within 10 s"
                                                          : "not answered before the call returned");
    return result;
}

inline QStringList waitForLatestLogData(const std::function<void()>& ask)
{
    return answerTo<QStringList>(&Kivo::Logging::latestLogData, ask, Await::InLocalLoop);
}

inline QString waitForLogsExported(const std::function<void()>& ask)
{
    return answerTo<QString>(&Kivo::Logging::logsExported, ask, Await::InLocalLoop);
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
