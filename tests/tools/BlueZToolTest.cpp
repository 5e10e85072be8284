// kivo-tool bt and chair over the BlueZ kit, against the BlueZ stand-in on a
// private bus, the simulated chair (kivo-tool sim) behind the chair's links.
#include "BlueZStandIn.h"
#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");
const QString ChairService = QStringLiteral("abb03ddb-b693-4844-bc79-0e5a54058248");

class BlueZTool : public ::testing::Test
{
protected:
    void SetUp() override { m_standIn.startBusForTest(); }

    // The simulated chair on a Unix socket, the stand-in's chair in front of it.
    void startChair()
    {
        const QString socket = m_dir.filePath(QStringLiteral("chair.sock"));
        m_chair.start(QStringLiteral(KIVO_TOOL_PATH),
                      {QStringLiteral("sim"), QStringLiteral("--socket"), socket, QStringLiteral("--seconds"),
                       QStringLiteral("300")});
        ASSERT_TRUE(m_chair.waitForReadyRead(30000)) << "kivo-tool sim did not start";
        ASSERT_TRUE(m_chair.readLine().startsWith("serving")) << "kivo-tool sim does not serve";
        const QJsonObject chair{{"address", Chair},           {"name", "Sample chair"}, {"class", 0x093C},
                                {"uuids", QJsonArray{ChairService}}, {"socket", socket}};
        const QJsonObject phone{{"address", "02:4B:56:20:00:02"}, {"name", "Phone"}, {"class", 0x5A020C}};
        QString error;
        ASSERT_TRUE(m_standIn.startBlueZ({{"devices", QJsonArray{chair, phone}}}, &error)) << error.toStdString();
    }

    void TearDown() override
    {
        if (m_chair.state() != QProcess::NotRunning) {
            m_chair.kill();
            m_chair.waitForFinished(10000);
        }
        QFile::remove(settingsFile());
    }

    static QString settingsFile()
    {
        return KivoTest::testHome() + QStringLiteral("/.config/Kivo/Kivo Studio.conf");
    }

    QTemporaryDir m_dir;
    KivoTest::BlueZStandIn m_standIn;
    QProcess m_chair;
};

} // namespace

TEST_F(BlueZTool, ChairScanAndInfoOverBlueZPrintWhatTheSimulatedKitPrints)
{
    startChair();
    const ToolResult scan = runKivoTool({"chair", "scan", "--kit", "bluez"}, m_standIn.environment());
    EXPECT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_EQ(scan.lines(), (QStringList{Chair + " Sample chair", "found 1"}));

    const ToolResult simulated = runKivoTool({"chair", "info", Chair, "--kit", "simulated"});
    ASSERT_EQ(simulated.exitCode, 0) << simulated.err.toStdString();
    const ToolResult blueZ = runKivoTool({"chair", "info", Chair, "--kit", "bluez"}, m_standIn.environment());
    EXPECT_EQ(blueZ.exitCode, 0) << blueZ.err.toStdString();
    EXPECT_EQ(blueZ.lines(), simulated.lines());
}

TEST_F(BlueZTool, TheSettingChoosesBlueZAndTheOptionOverridesIt)
{
    startChair();
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Bluetooth]\nKit=bluez\n");
    settings.close();

    const ToolResult blueZ = runKivoTool({"bt", "radio"}, m_standIn.environment());
    EXPECT_EQ(blueZ.exitCode, 0) << blueZ.err.toStdString();
    EXPECT_TRUE(blueZ.lines().contains("address: 02:1A:7D:0B:22:01")) << blueZ.out.toStdString();
    const ToolResult simulated = runKivoTool({"bt", "radio", "--kit", "simulated"}, m_standIn.environment());
    EXPECT_TRUE(simulated.lines().contains("address: 02:1A:7D:0A:11:01")) << simulated.out.toStdString();
}

TEST_F(BlueZTool, BtScanOverBlueZKeepsTheAccessKeyFilter)
{
    startChair();
    const ToolResult r = runKivoTool({"bt", "scan", "1", "--kit", "bluez"}, m_standIn.environment());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{Chair + " Sample chair 0x00093c", "found 1"}));
}

TEST_F(BlueZTool, WithoutBlueZEveryCommandSaysSoInOneLineAndFailsAtOnce)
{
    // The bus runs, BlueZ is not on it. The limit is the promised one, not a guess.
    constexpr int PromisedMs = 5000;
    for (const QStringList& args : {QStringList{"chair", "scan", "--kit", "bluez"},
                                    QStringList{"chair", "info", Chair, "--kit", "bluez"},
                                    QStringList{"bt", "scan", "--kit", "bluez"},
                                    QStringList{"engine", "link", Chair, "--kit", "bluez"},
                                    QStringList{"engine", "read", Chair, "--kit", "bluez"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolResult r = runKivoTool(args, m_standIn.environment(), PromisedMs);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.lines(), QStringList{"Bluetooth radio unavailable: BlueZ is not running on the system bus"});
    }
}

TEST_F(BlueZTool, TheEngineTalksToTheChairOverBlueZ)
{
    startChair();
    const ToolResult r = runKivoTool({"engine", "link", Chair, "--kit", "bluez"}, m_standIn.environment());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.lines().contains("connect ok")) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains("closed ok")) << r.out.toStdString();
}

TEST_F(BlueZTool, AnUnknownKitIsAUsageError)
{
    for (const QStringList& args : {QStringList{"chair", "scan", "--kit", "wireless"}, QStringList{"bt", "radio", "--kit"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        expectUsageError(runKivoTool(args), QStringLiteral("kit"));
    }
}
