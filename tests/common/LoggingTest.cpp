#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/logging/LogBundle.h"
#include "KivoCommon/logging/LogDecryption.h"
#include "KivoCommon/logging/LogFileSet.h"
#include "KivoCommon/logging/LogKeySetting.h"
#include "KivoCommon/logging/Logging.h"
#include "tests/common/LoggingTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <thread>

using Kivo::Logging;
using Kivo::LogFileSet;
using namespace KivoLogTest;

namespace {

const QString kLinePattern = QStringLiteral(R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d\d\d \[%1\] %2$)");

bool lineMatches(const QString& line, const QString& levelAndCategory, const QString& message)
{
    return QRegularExpression(kLinePattern.arg(QRegularExpression::escape(levelAndCategory),
                                               QRegularExpression::escape(message)))
        .match(line)
        .hasMatch();
}

QString exportedAtOnce()
{
    return answerTo<QString>(&Logging::logsExported, [] { log()->exportLogs(); }, Await::BeforeReturn);
}

QStringList latestLogDataAtOnce()
{
    return answerTo<QStringList>(&Logging::latestLogData, [] { log()->requestLatestLogData(); }, Await::BeforeReturn);
}

} // namespace

TEST_F(LoggingFiles, StartSetsTheFlagAndWarningsReachTheEncryptedFile)
{
    startLog();
    EXPECT_TRUE(log()->isRunning());
    const QString path = log()->currentFilePath();
    EXPECT_EQ(path, logFolder() + QStringLiteral("/test.kvo0"));
    EXPECT_EQ(QSettings().value(QStringLiteral("lastlogfile")).toString(), QStringLiteral("test.kvo0"));

    qCWarning(logKivoCommon()).noquote() << kivoTag("LoggingTest::start", 1) << "plain words here";
    drain();
    const QStringList lines = fileLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lineMatches(lines.last(), QStringLiteral("W:log.kivo_common"),
                            QStringLiteral("LoggingTest::start@1 plain words here")))
        << qPrintable(lines.last());
    EXPECT_FALSE(readFile(path).contains("plain words"));
}

TEST_F(LoggingFiles, FilterSettingSwitchesDebugOnAndOff)
{
    startLog();
    // The generator's debug lines are off unless the setting turns them on.
    EXPECT_FALSE(logWriteParamsGenerator().isDebugEnabled());
    EXPECT_TRUE(logEngine().isDebugEnabled());
    qCDebug(logWriteParamsGenerator()) << "generator hidden";
    stopLog();

    QSettings().setValue(QStringLiteral("logging"),
                         QStringLiteral("log.engine.debug=false;log.write_params_generator.debug=true"));
    startLog();
    EXPECT_FALSE(logEngine().isDebugEnabled());
    EXPECT_TRUE(logWriteParamsGenerator().isDebugEnabled());
    qCDebug(logEngine()) << "engine hidden";
    qCDebug(logWriteParamsGenerator()).noquote() << "generator shown";
    drain();
    const QString all = fileLines(log()->currentFilePath()).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("[D:log.write_params_generator] generator shown")));
    EXPECT_FALSE(all.contains(QStringLiteral("hidden")));

    // Bare commas in the settings file make a list: each part is a rule.
    stopLog();
    QSettings().setValue(QStringLiteral("logging"),
                         QStringList{QStringLiteral("log.engine.debug=true"), QStringLiteral("log.comms.debug=false")});
    startLog();
    EXPECT_TRUE(logEngine().isDebugEnabled());
    EXPECT_FALSE(logComms().isDebugEnabled());

    // Stopped, the log leaves Qt's handler only the warnings.
    stopLog();
    EXPECT_FALSE(logEngine().isDebugEnabled());
    EXPECT_FALSE(logComms().isInfoEnabled());
    EXPECT_TRUE(logComms().isWarningEnabled());
}

TEST_F(LoggingFiles, NewMessageArrivesOnlyForTheEngineeringLevel)
{
    startLog();
    QStringList received;
    QObject receiver;
    QObject::connect(log(), &Logging::newMessage, &receiver, [&](const QString& line) { received << line; },
                     Qt::QueuedConnection);

    AccessLevels::instance()->setKeyAccessLevel(32);
    qCWarning(logKivoCommon()).noquote() << "for OEM";
    drain();
    AccessLevels::instance()->setKeyAccessLevel(64);
    qCCritical(logEngine()).noquote() << "for engineering";
    drain();
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1) << qPrintable(received.join('\n'));
    EXPECT_TRUE(lineMatches(received.first(), QStringLiteral("E:log.engine"), QStringLiteral("for engineering")));
}

TEST_F(LoggingFiles, ReceiverThatLogsFromTheLogThreadDoesNotLoop)
{
    startLog();
    AccessLevels::instance()->setKeyAccessLevel(64);
    QObject receiver;
    QObject::connect(log(), &Logging::newMessage, &receiver,
                     [](const QString&) { qCWarning(logKivoCommon()) << "echo from the receiver"; },
                     Qt::DirectConnection);
    testing::internal::CaptureStderr();
    qCWarning(logKivoCommon()).noquote() << "original";
    drain();
    drain();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("echo from the receiver"), std::string::npos);
    const QStringList lines = fileLines(log()->currentFilePath());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("original")));
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("echo")));
}

TEST_F(LoggingFiles, FullFileMovesOnWrapsAndARestartTakesTheNextFile)
{
    QSettings settings;
    settings.setValue(QStringLiteral("loggingMaxByteCount"), 65536);
    settings.setValue(QStringLiteral("loggingNumOfFiles"), 3);
    settings.sync();
    startLog();
    const QString filler(200, QLatin1Char('x'));
    auto fillOneFile = [&](int round) {
        for (int i = 0; i < 330; ++i)
            qCWarning(logKivoCommon()).noquote() << "round" << round << filler;
        drain();
    };
    fillOneFile(0);
    EXPECT_EQ(log()->currentFilePath(), logFolder() + QStringLiteral("/test.kvo1"));
    EXPECT_EQ(QSettings().value(QStringLiteral("lastlogfile")).toString(), QStringLiteral("test.kvo1"));
    fillOneFile(1);
    fillOneFile(2);
    // After three files the oldest is started again.
    EXPECT_EQ(log()->currentFilePath(), logFolder() + QStringLiteral("/test.kvo0"));
    EXPECT_TRUE(fileLines(logFolder() + QStringLiteral("/test.kvo0")).first().contains(QStringLiteral("round 2")));
    EXPECT_LE(QFile(logFolder() + QStringLiteral("/test.kvo1")).size(), 65536);

    stopLog();
    startLog();
    EXPECT_EQ(log()->currentFilePath(), logFolder() + QStringLiteral("/test.kvo1"));
    EXPECT_EQ(QFile(log()->currentFilePath()).size(), 16);
}

TEST_F(LoggingFiles, LatestLogDataAnswersAnotherThreadWithTheLines)
{
    startLog();
    qCInfo(logMain()).noquote() << "main@509 Version: 2025.2.0";
    const QStringList lines = waitForLatestLogData([] { log()->requestLatestLogData(); });
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lineMatches(lines.last(), QStringLiteral("I:log.main"), QStringLiteral("main@509 Version: 2025.2.0")));

    // Asked from a thread of its own as well.
    const QStringList again = waitForLatestLogData([] { std::thread([] { log()->requestLatestLogData(); }).join(); });
    EXPECT_EQ(again, lines);

    ASSERT_TRUE(QFile::remove(log()->currentFilePath()));
    EXPECT_TRUE(waitForLatestLogData([] { log()->requestLatestLogData(); }).isEmpty());
}

TEST_F(LoggingFiles, ExportWhileRunningListsTheFilesOldestFirstAndDecrypts)
{
    QSettings().setValue(QStringLiteral("lastlogfile"), QStringLiteral("test.kvo3"));
    writeLogFile(QStringLiteral("test.kvo1"), "older run\n");
    startLog(); // test.kvo4
    qCWarning(logKivoCommon()).noquote() << "exported line";
    const QString path = waitForLogsExported([] { log()->exportLogs(); });
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(path));

    std::vector<Kivo::LogBundleMember> members;
    ASSERT_EQ(Kivo::LogBundle::decode(readFile(path), &members), Kivo::LogBundle::Status::Ok);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, QStringLiteral("test.kvo1"));
    EXPECT_EQ(members[1].name, QStringLiteral("test.kvo4"));

    EXPECT_EQ(Logging::decryptLogs(path, true), 2);
    const QByteArray text = readFile(path + QStringLiteral(".txt"));
    EXPECT_TRUE(text.contains("===== test.kvo1 =====\nolder run\n===== test.kvo4 =====\n"));
    EXPECT_TRUE(text.contains("[W:log.kivo_common] exported line\n"));
}

TEST_F(LoggingFiles, ExportAndLatestDataAnswerAtOnceWhileStopped)
{
    // Never started, nothing on disk: both answer, empty.
    EXPECT_TRUE(exportedAtOnce().isEmpty());
    EXPECT_TRUE(latestLogDataAtOnce().isEmpty());

    startLog();
    qCWarning(logKivoCommon()).noquote() << "before the stop";
    stopLog();
    const QString path = exportedAtOnce();
    EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
    const QStringList lines = latestLogDataAtOnce();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("before the stop")));
}

TEST_F(LoggingFiles, CallersAreAnsweredAtOnceWhenTheLogThreadHasQuit)
{
    startLog();
    qCWarning(logKivoCommon()).noquote() << "before the quit";
    drain();
    logThread()->quit();
    ASSERT_TRUE(logThread()->wait(10000));
    EXPECT_FALSE(exportedAtOnce().isEmpty());
    const QStringList lines = latestLogDataAtOnce();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("before the quit")));
    log()->readyFlag().clear();
    log()->stop();
    EXPECT_TRUE(log()->readyFlag().isSet());
    EXPECT_FALSE(log()->isRunning());
    logThread()->start();
}

TEST_F(LoggingFiles, StopFromAnotherThreadRemovesTheHandlerBeforeTheFlag)
{
    const QtMessageHandler before = currentHandler();
    startLog();
    EXPECT_NE(currentHandler(), before);
    for (int i = 0; i < 2000; ++i)
        qCWarning(logKivoCommon()).noquote() << "queued" << i;
    const QString path = log()->currentFilePath();
    log()->readyFlag().clear();
    log()->stop(); // returns at once; runs on the log's thread
    ASSERT_TRUE(log()->readyFlag().wait(std::chrono::seconds(10)));
    EXPECT_EQ(currentHandler(), before);
    EXPECT_FALSE(log()->isRunning());
    EXPECT_TRUE(log()->currentFilePath().isEmpty());
    // Lines posted before the stop were written first.
    const QStringList lines = fileLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("queued 1999")));

    // Stopped already: the flag is set before stop returns.
    log()->readyFlag().clear();
    log()->stop();
    EXPECT_TRUE(log()->readyFlag().isSet());
}

TEST_F(LoggingFiles, LinesFromManyThreadsAreWrittenWhole)
{
    startLog();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                qCWarning(logComms()).noquote() << "thread" << t << "line" << i;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    drain();
    QSet<QString> seen;
    for (const QString& line : fileLines(log()->currentFilePath())) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral(R"(\[W:log\.comms\] (thread \d line \d+)$)")).match(line);
        if (match.hasMatch())
            seen.insert(match.captured(1));
    }
    EXPECT_EQ(seen.size(), 2000);
}

TEST_F(LoggingFiles, FatalLineIsInTheFileBeforeTheHandlerReturns)
{
    startLog();
    testing::internal::CaptureStderr();
    // What Qt does for qFatal before it aborts.
    Kivo::LogMessageHandler::handle(QtFatalMsg, QMessageLogContext(nullptr, 0, nullptr, "log.main"),
                                    QStringLiteral("last words"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[F:log.main] last words"), std::string::npos);
    EXPECT_TRUE(fileLines(log()->currentFilePath()).last().endsWith(QStringLiteral("[F:log.main] last words")));
}

TEST_F(LoggingFiles, UnwritableFolderKeepsTheLogRunningOnStderrAndSaysSoOnce)
{
    // A plain file where the folder should be.
    QDir().mkpath(QFileInfo(logFolder()).path());
    writeFile(logFolder(), "in the way");
    testing::internal::CaptureStderr();
    startLog();
    qCWarning(logKivoCommon()).noquote() << "first to stderr";
    qCWarning(logKivoCommon()).noquote() << "second to stderr";
    drain();
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(log()->isRunning());
    EXPECT_TRUE(log()->currentFilePath().isEmpty());
    EXPECT_EQ(err.count(QStringLiteral("cannot write the log")), 1) << qPrintable(err);
    EXPECT_TRUE(err.contains(logFolder()));
    EXPECT_TRUE(err.contains(QStringLiteral("[W:log.kivo_common] first to stderr")));
    EXPECT_TRUE(err.contains(QStringLiteral("[W:log.kivo_common] second to stderr")));
    EXPECT_TRUE(waitForLatestLogData([] { log()->requestLatestLogData(); }).isEmpty());
    EXPECT_TRUE(waitForLogsExported([] { log()->exportLogs(); }).isEmpty());
}

TEST_F(LoggingFiles, DiskFullWhileRunningMovesToStderrWithoutLosingLines)
{
    startLog();
    const QString filler(3000, QLatin1Char('y'));
    // The limit holds for every file, the captured stderr too: the log file
    // is made far larger than what stderr will take.
    qCWarning(logKivoCommon()).noquote() << "on disk";
    for (int i = 0; i < 40; ++i)
        qCWarning(logKivoCommon()).noquote() << "before" << filler;
    drain();
    const QString path = log()->currentFilePath();
    testing::internal::CaptureStderr();
    {
        FileSizeLimit limit(QFileInfo(path).size() + 1000);
        for (int i = 0; i < 3; ++i)
            qCWarning(logKivoCommon()).noquote() << "line" << i << filler;
        drain();
    }
    qCWarning(logKivoCommon()).noquote() << "after";
    drain();
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(err.count(QStringLiteral("cannot write the log")), 1) << qPrintable(err.left(300));
    for (const char* expected : {"] line 0 y", "] line 1 y", "] line 2 y", "] after"})
        EXPECT_TRUE(err.contains(QLatin1String(expected))) << expected;
    EXPECT_TRUE(log()->isRunning());
    // What reached the file before still decrypts.
    EXPECT_TRUE(fileLines(path).first().endsWith(QStringLiteral("on disk")));
}

TEST_F(LoggingFiles, DecryptLogUsesTheKeySetting)
{
    startLog();
    qCWarning(logKivoCommon()).noquote() << "to decrypt";
    stopLog();
    const QString path = logFolder() + QStringLiteral("/test.kvo0");
    ASSERT_EQ(Logging::decryptLog(path), 0);
    EXPECT_TRUE(readFile(path + QStringLiteral(".txt")).endsWith("[W:log.kivo_common] to decrypt\n"));
    QFile::remove(path + QStringLiteral(".txt"));

    QSettings().setValue(QStringLiteral("loggingKey"), QStringLiteral("another installation"));
    EXPECT_EQ(Logging::decryptLog(path), -1);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".txt")));
    EXPECT_EQ(Logging::decryptLogs(path, true), -1);
}
