/*
 * Runs kivo-tool sim as a real process on a socket in a temporary folder and talks to it with
 * kivo-tool link request. RunningSim keeps the simulator alive in the background: its constructor
 * waits for the banner line, requests follow, and stop() ends it and returns the closing count.
 * Runs that end by themselves, through an error or --seconds 0, go through runKivoTool instead.
 */
#include "ToolRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// kivo-tool sim running in the background until it is stopped.
class RunningSim
{
public:
    // Blocks until a whole line has arrived, so a test can send requests as soon as the object
    // exists. The loop also ends when the process exits or stays silent for 20 seconds; the banner
    // is then short or empty, and the test's banner check fails instead of hanging.
    explicit RunningSim(const QStringList& args)
    {
        m_process.start(QStringLiteral(KIVO_TOOL_PATH), QStringList{"sim"} + args);
        while (m_process.state() != QProcess::NotRunning && !m_banner.contains('\n')
               && m_process.waitForReadyRead(20000))
            m_banner += m_process.readAllStandardOutput();
    }
    ~RunningSim()
    {
        // Reached with a live process when an ASSERT leaves the test before stop(). It is killed
        // and waited for, so no simulator outlives its test.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QString banner() const { return QString::fromUtf8(m_banner).trimmed(); }
    // Stops it as a user would (SIGTERM); what it printed after the banner.
    QString stop()
    {
        // Terminating asks the process to end, which lets it print its count and remove the
        // socket; a kill would allow neither.
        m_process.terminate();
        m_process.waitForFinished(20000);
        return QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
    }
    // Meaningful only after stop(), once the process has finished.
    int exitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
    QByteArray m_banner;
};

} // namespace

TEST(SimTool, ServesTheSampleChairToTheLinkCommand)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("chair.sock");
    // Declared after folder, so it is destroyed first and the simulator is gone before its folder
    // is deleted.
    RunningSim sim({"--socket", path});
    ASSERT_EQ(sim.banner(), "serving Sample chair on " + path);

    ToolResult r = runKivoTool({"link", "request", "--socket", path, "Heartbeat"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"reply: HeartbeatReply", "decode status: 0"}));
    r = runKivoTool({"link", "request", "--socket", path, "LDRequestStreams"});
    EXPECT_EQ(r.lines(), (QStringList{"reply: LDReplyStreams", "decode status: 1", "status reply instead, code: 7"}));
    r = runKivoTool({"link", "request", "--socket", path, "ReadAccessCertificate"});
    EXPECT_EQ(r.lines(), (QStringList{"reply: ReadAccessCertificateReply", "decode status: 0"}));

    // One for each of the three link commands above.
    EXPECT_EQ(sim.stop(), "received 3 requests");
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SimTool, ProfileFromAFileAndTheLinkModelApply)
{
    QTemporaryDir folder;
    QFile profile(folder.filePath("chair.json"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(R"({"name": "Bare chair", "unknownRequests": "silence"})");
    // Closing flushes the buffered text to disk before the simulator, another process, reads it.
    profile.close();
    const QString path = folder.filePath("chair.sock");
    RunningSim sim({"--socket", path, "--profile", profile.fileName(), "--latency", "30", "--rate", "1000000"});
    ASSERT_EQ(sim.banner(), "serving Bare chair on " + path);
    // A chair without nodes still answers the handshake.
    const ToolResult r = runKivoTool({"link", "request", "--socket", path, "RequestNodeId"});
    EXPECT_EQ(r.lines(), (QStringList{"reply: ReplyNodeId", "decode status: 3"}));
    // The count line has no singular form.
    EXPECT_EQ(sim.stop(), "received 1 requests");
}

TEST(SimTool, UnusableProfileOrSocketFails)
{
    QTemporaryDir folder;
    QFile bad(folder.filePath("bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"mode": "sleeping"})");
    bad.close();
    ToolResult r = runKivoTool({"sim", "--socket", folder.filePath("a.sock"), "--profile", bad.fileName()});
    // A profile it cannot take is a usage error, like the other groups' --profile.
    expectUsageError(r, "not a chair profile: " + bad.fileName() + ": mode: expected \"normal\" or \"firmwareUpgrade\"");
    // A file that is not a socket is never replaced.
    r = runKivoTool({"sim", "--socket", bad.fileName()});
    // This is a failure with exit code 1, unlike the bad profile above, which gives 2.
    // expectFailure() leaves stdout alone, so the next check makes sure that no banner was
    // printed.
    expectFailure(r, "cannot serve on " + bad.fileName() + ": " + bad.fileName() + " exists and is not a socket");
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(bad.fileName()));
}

TEST(SimTool, RunsForTheGivenSeconds)
{
    QTemporaryDir folder;
    // With 0 seconds the simulator still serves, prints its banner and count, and exits without a
    // signal.
    const ToolResult r = runKivoTool({"sim", "--socket", folder.filePath("c.sock"), "--seconds", "0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines(), (QStringList{"serving Sample chair on " + folder.filePath("c.sock"), "received 0 requests"}));
}

TEST(SimTool, BadArgumentsAreOneLineUsageErrors)
{
    // The messages are parts of the expected line. expectUsageError() also wants an empty stdout,
    // so these runs must stop before the banner.
    const struct
    {
        QStringList args;
        QString message;
    } cases[] = {
        {{"sim"}, "missing --socket"},
        {{"sim", "--socket"}, "socket path"},
        {{"sim", "--socket", "/tmp/x.sock", "--profile"}, "profile file"},
        {{"sim", "--socket", "/tmp/x.sock", "--latency", "-1"}, "latency must be 0 to 60000"},
        {{"sim", "--socket", "/tmp/x.sock", "--rate", "fast"}, "rate must be"},
        {{"sim", "--socket", "/tmp/x.sock", "extra"}, "unexpected argument: extra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectUsageError(runKivoTool(c.args), c.message);
    }
}
