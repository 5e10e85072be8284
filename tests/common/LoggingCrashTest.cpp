// The log of a process that dies while it writes: killed outright, or
// aborting on a fatal message.
#include "KivoCommon/logging/LogFileFormat.h"
#include "KivoCommon/logging/LogKeySetting.h"
#include "tests/common/LoggingTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

using namespace KivoLogTest;

namespace {

// What the child writes as line i (its filler is 20,000 bytes).
QByteArray childMessage(int i)
{
    return "child line " + QByteArray::number(i) + ' ' + QByteArray((i * 7919) % 20000, 'x');
}

class ChildProcess
{
public:
    explicit ChildProcess(const char* mode)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(KIVO_LOG_WRITER_CHILD),
                        {KivoTest::testHome() + QStringLiteral("/settings"), QString::fromLatin1(mode)});
    }
    ~ChildProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool waitUntilStarted()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        return m_process.readLine().trimmed() == "started";
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

QByteArray decryptedChildFile()
{
    QByteArray text;
    EXPECT_EQ(Kivo::LogFileFormat::decrypt(readFile(logFolder() + QStringLiteral("/child.kvo0")),
                                           Kivo::LogKeySetting::key(), &text),
              Kivo::LogFileFormat::Status::Ok);
    return text;
}

const QRegularExpression kPrefix(QStringLiteral(R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d\d\d \[W:log\.kivo_common\] )"));

} // namespace

TEST_F(LoggingFiles, ProcessKilledWhileWritingLeavesAFileThatDecryptsToTheLastLine)
{
    ChildProcess child("lines");
    ASSERT_TRUE(child.waitUntilStarted()) << child.process().readAllStandardError().constData();
    const QString path = logFolder() + QStringLiteral("/child.kvo0");
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo(path).size() < 2 * 1024 * 1024 && timer.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_GE(QFileInfo(path).size(), 2 * 1024 * 1024);
    ::kill(pid_t(child.process().processId()), SIGKILL);
    ASSERT_TRUE(child.process().waitForFinished(10000));
    EXPECT_EQ(child.process().exitStatus(), QProcess::CrashExit);

    const QByteArray text = decryptedChildFile();
    EXPECT_EQ(text.size(), QFileInfo(path).size() - Kivo::LogFileFormat::kHeaderSize);
    QList<QByteArray> lines = text.split('\n');
    const QByteArray unfinished = lines.takeLast(); // empty unless the kill cut a line
    ASSERT_GT(lines.size(), 50);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        const QRegularExpressionMatch prefix = kPrefix.match(line);
        ASSERT_TRUE(prefix.hasMatch()) << "line " << i;
        ASSERT_EQ(line.mid(prefix.capturedLength()).toUtf8(), childMessage(i)) << "line " << i;
    }
    // Whatever was cut is the start of the next line, never a damaged one.
    if (!unfinished.isEmpty()) {
        const QRegularExpressionMatch prefix = kPrefix.match(QString::fromUtf8(unfinished));
        if (prefix.hasMatch())
            EXPECT_TRUE(childMessage(lines.size()).startsWith(unfinished.mid(prefix.capturedLength())));
        else
            EXPECT_LT(unfinished.size(), 42); // cut inside the time or the category
    }
}

TEST_F(LoggingFiles, FatalMessageIsOnDiskWhenTheProcessAborts)
{
    ChildProcess child("fatal");
    ASSERT_TRUE(child.waitUntilStarted());
    ASSERT_TRUE(child.process().waitForFinished(10000));
    EXPECT_EQ(child.process().exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(child.process().readAllStandardError().contains("[F:default] child gives up"));

    // The fatal line is written at once; lines still queued may follow it
    // while the process goes down. Every line is whole.
    const QByteArray text = decryptedChildFile();
    EXPECT_TRUE(text.contains("[F:default] child gives up\n")) << text.constData();
    EXPECT_TRUE(text.endsWith('\n'));
    for (const QByteArray& line : text.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_TRUE(kPrefix.match(QString::fromUtf8(line)).hasMatch() || line.contains("[F:default]"));
        }
    }
}
