#include "tests/common/LoggingTestSupport.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/logging/LogDecryption.h"
#include "KivoCommon/logging/LogFileWriter.h"
#include "KivoCommon/logging/LogKeySetting.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

namespace KivoLogTest {

namespace {

QThread* s_thread = nullptr;

// Ends the log's thread while the application object still exists.
class LogThreadEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!s_thread)
            return;
        log()->readyFlag().clear();
        log()->stop();
        log()->readyFlag().wait(std::chrono::seconds(10));
        s_thread->quit();
        s_thread->wait();
    }
};

const ::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new LogThreadEnvironment);

} // namespace

Kivo::Logging* log()
{
    Kivo::Logging* logging = Kivo::Logging::instance(QStringLiteral("test"));
    if (!s_thread) {
        s_thread = new QThread;
        s_thread->setObjectName(QStringLiteral("thread_logging"));
        logging->moveToThread(s_thread);
        s_thread->start();
    }
    return logging;
}

QThread* logThread()
{
    log();
    return s_thread;
}

QString logFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(data);
}

QStringList fileLines(const QString& path)
{
    QStringList lines;
    if (!Kivo::LogDecryption::readLines(path, Kivo::LogKeySetting::key(), &lines))
        return QStringList();
    return lines;
}

void writeLogFile(const QString& fileName, const QByteArray& lines)
{
    const Kivo::LogFileSet files(logFolder(), QStringLiteral("test"), 5, 0);
    const std::optional<int> index = files.indexOf(fileName);
    ASSERT_TRUE(index.has_value());
    Kivo::LogFileWriter writer(files, Kivo::LogKeySetting::key());
    ASSERT_TRUE(writer.start(*index));
    ASSERT_TRUE(writer.append(lines));
}

void drain()
{
    QMetaObject::invokeMethod(log(), [] {}, Qt::BlockingQueuedConnection);
}

QtMessageHandler currentHandler()
{
    const QtMessageHandler handler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(handler);
    return handler;
}

void LoggingFiles::SetUp()
{
    log();
    QSettings settings;
    for (const char* key : {"lastlogfile", "loggingMaxByteCount", "loggingNumOfFiles", "logging"})
        settings.remove(QLatin1String(key));
    settings.setValue(QStringLiteral("loggingKey"), QStringLiteral("logging test key"));
    settings.sync();
    QDir(logFolder()).removeRecursively();
    QFile::remove(logFolder());
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).removeRecursively();
    AccessLevels::instance()->setKeyAccessLevel(0);
}

void LoggingFiles::TearDown()
{
    stopLog();
    AccessLevels::instance()->setKeyAccessLevel(0);
    QLoggingCategory::setFilterRules(QString());
}

void LoggingFiles::startLog()
{
    log()->readyFlag().clear();
    QMetaObject::invokeMethod(log(), &Kivo::Logging::start, Qt::QueuedConnection);
    ASSERT_TRUE(log()->readyFlag().wait(std::chrono::seconds(10)));
}

void LoggingFiles::stopLog()
{
    log()->readyFlag().clear();
    log()->stop();
    ASSERT_TRUE(log()->readyFlag().wait(std::chrono::seconds(10)));
}

} // namespace KivoLogTest
