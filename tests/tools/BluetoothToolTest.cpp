#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {
QStringList bt(const QStringList& args)
{
    return QStringList{QStringLiteral("bt")} + args;
}
} // namespace

TEST(BluetoothTool, RadioNamesTheSimulatedStack)
{
    const ToolResult r = runKivoTool(bt({"radio"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"stack: Simulated", "address: 02:1A:7D:0A:11:01", "name: Simulated radio"}));
}

TEST(BluetoothTool, ScanListsOnlyAccessKeys)
{
    // The simulated machine of every group: the sample chair's key, and an echo
    // device and a phone that are no access keys.
    const ToolResult r = runKivoTool(bt({"scan", "15"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"02:4B:56:20:00:01 Sample chair 0x00093c", "found 1"}));
}

TEST(BluetoothTool, SdpListsTheServicesOrTheError)
{
    ToolResult r = runKivoTool(bt({"sdp", "02:4B:56:10:01:01"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{"{00001101-0000-1000-8000-00805f9b34fb} 4 Echo serial link"});
    r = runKivoTool(bt({"sdp", "02:4B:56:20:00:01"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{"{abb03ddb-b693-4844-bc79-0e5a54058248} 4 KSK serial link"});

    r = runKivoTool(bt({"sdp", "02:4B:56:10:01:99"}));
    expectFailure(r, QStringLiteral("kivo-tool bt: the service discovery failed: code 1012, operation 13"));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST(BluetoothTool, PairPairsTheAccessKey)
{
    const ToolResult r = runKivoTool(bt({"pair", "02:4B:56:10:01:01"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{"paired"});
}

TEST(BluetoothTool, ConnectEchoesTextThroughASocketOrSaysWhyNot)
{
    ToolResult r = runKivoTool(bt({"connect", "02:4B:56:10:01:01", "over the link"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"connected: 02:4B:56:10:01:01 channel 4", "echo: over the link", "closed"}));

    r = runKivoTool(bt({"connect", "02:4B:56:10:01:02"}));
    expectFailure(r, QStringLiteral("kivo-tool bt: the connect failed: Service not found"));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST(BluetoothTool, ServiceAnswersEvenWithoutASystemBus)
{
    const ToolResult r = runKivoTool(bt({"service"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines().size(), 1);
    EXPECT_TRUE(r.lines()[0] == QLatin1String("running") || r.lines()[0] == QLatin1String("not running"));
}

TEST(BluetoothTool, BadArgumentIsOneLineOnStderrAndExitCode2)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"bt"}, "missing action"},
        {{"bt", "listen"}, "unknown action: listen"},
        {{"bt", "scan", "0"}, "inquiry length must be 1 to 255: 0"},
        {{"bt", "scan", "256"}, "inquiry length must be 1 to 255: 256"},
        {{"bt", "scan", "2", "3"}, "unexpected argument: 3"},
        {{"bt", "sdp"}, "missing device address"},
        {{"bt", "pair", "chair"}, "not a Bluetooth address: chair"},
        {{"bt", "radio", "x"}, "unexpected argument: x"},
        {{"bt", "connect"}, "missing device address"},
        {{"bt", "connect", "02:4B:56:10:01:01", ""}, "the text to send is empty"},
        {{"bt", "connect", "02:4B:56:10:01:01", "a", "b"}, "unexpected argument: b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        expectUsageError(runKivoTool(c.args), QLatin1String(c.message));
    }
}
