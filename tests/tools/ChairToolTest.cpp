#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");

QStringList chair(const QStringList& args)
{
    return QStringList{QStringLiteral("chair")} + args;
}

const QStringList Ladder = {
    "connected: 02:4B:56:20:00:01 Sample chair",
    "interface: protocol 1, powered 1, firmware-upgrade mode 0, programming 3",
    "heartbeat: power 1, firmware upgrade 0",
    "nodes: 16 1 2 3",
    "node 16: Access key, module type 201, hardware 1.2, running application 2 version 4.2.1 build 210",
    "node 1: Power module B, module type 108, hardware 2.0, running application 2 version 7.2.0 build 301",
    "node 2: Remote A, module type 109, hardware 1.1, running application 2 version 5.0.4 build 88",
    "node 3: I/O module A, module type 60, hardware 1.0, running application 2 version 3.4.0 build 17",
};

} // namespace

TEST(ChairTool, ScanFindsTheSimulatedChair)
{
    for (const QStringList& args : {QStringList{"scan"}, QStringList{"scan", "--full"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolResult r = runKivoTool(chair(args));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.lines(), (QStringList{"02:4B:56:20:00:01 Sample chair", "found 1"}));
    }
}

TEST(ChairTool, InfoPairsConnectsAndAsksTheLadder)
{
    const ToolResult r = runKivoTool(chair({"info", Chair}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), Ladder);
}

TEST(ChairTool, InfoWithRebootTakesTheLinkOverWhenTheChairCallsBack)
{
    const ToolResult r = runKivoTool(chair({"info", Chair.toLower(), "--reboot"}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList rebooted{"mode switch: accepted", "called back: link taken over",
                               "interface: protocol 1, powered 1, firmware-upgrade mode 0, programming 3"};
    EXPECT_EQ(r.lines(), Ladder + rebooted);
}

TEST(ChairTool, InfoOfAnAddressWithoutAChairFails)
{
    const ToolResult r = runKivoTool(chair({"info", "02:4B:56:20:00:09"}));
    expectFailure(r, QStringLiteral("kivo-tool chair: no chair found at 02:4B:56:20:00:09"));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST(ChairTool, BadArgumentIsOneLineOnStderrAndExitCode2)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "missing action"},
        {{"pair"}, "unknown action: pair"},
        {{"scan", "15"}, "unexpected argument: 15"},
        {{"info"}, "missing chair address"},
        {{"info", "chair"}, "not a Bluetooth address: chair"},
        {{"info", "02:4B:56:20:00:01", "--now"}, "unexpected argument: --now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectUsageError(runKivoTool(chair(c.args)), QString::fromLatin1(c.message));
    }
}
