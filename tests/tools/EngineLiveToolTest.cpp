// kivo-tool engine live against the sample chair: edits that go to the chair
// and come back in a fresh read, and the edits the program refuses, each
// named by its id while the others still go.
#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");
// Live-updatable scalars of the sample program (top speed, a switch), one
// that is so only in the active drive profile, which the heartbeat after the
// read names (forward speed of profile 1, the one the window live-edits, and
// of profile 2), and one that never is (a chair-wide time).
const QString TopSpeed = QStringLiteral("0x0100001E");
const QString Switch = QStringLiteral("0x01000062");
const QString ForwardSpeed = QStringLiteral("0x0100000A");
const QString OtherProfileForwardSpeed = QStringLiteral("0x0200000A");
const QString NotLive = QStringLiteral("0x01000014");

QStringList live(const QStringList& edits, bool values = true)
{
    QStringList args{QStringLiteral("engine"), QStringLiteral("live"), Chair};
    for (const QString& edit : edits)
        args << QStringLiteral("--set") << edit;
    if (values)
        args << QStringLiteral("--values");
    return args;
}

} // namespace

TEST(EngineLiveTool, EditsReachTheChairAndComeBackInAFreshRead)
{
    const ToolResult r
        = runKivoTool(live({TopSpeed + "=0x00070000", Switch + "=0x00000000", ForwardSpeed + "=0x00280000"}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.lines().contains(TopSpeed + " 0x00070000")) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(Switch + " 0x00000000")) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(ForwardSpeed + " 0x00280000")) << r.out.toStdString();
    // Only value lines on stdout, the summary on stderr.
    for (const QString& line : r.lines())
        EXPECT_TRUE(line.startsWith(QLatin1String("0x"))) << line.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("live: 3 edits sent and acknowledged"))) << r.err.toStdString();

    const ToolResult one = runKivoTool(live({TopSpeed + "=0x00070000"}, false));
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_TRUE(one.err.contains(QLatin1String("live: 1 edit sent and acknowledged"))) << one.err.toStdString();
}

TEST(EngineLiveTool, ARefusedEditIsNamedAndTheOthersStillGo)
{
    const struct
    {
        const char* name;
        QString edit;
        QString says;
    } cases[] = {
        {"unknown id", "0x01009999=0x00000001", "0x01009999 refused: the program has no such parameter"},
        {"not live-updatable", NotLive + "=0x00010000", NotLive + " refused: not live-updatable"},
        {"another drive profile", OtherProfileForwardSpeed + "=0x00280000",
         OtherProfileForwardSpeed + " refused: not live-updatable now"},
        {"invalid value", TopSpeed + "=0x00640000", TopSpeed + " refused: 0x00640000 is not a valid value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = runKivoTool(live({c.edit, Switch + "=0x00000000"}));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.count(QLatin1String(" refused: ")), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("kivo-tool engine: ") + c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.lines().contains(Switch + " 0x00000000")) << r.out.toStdString();
        // The refused value is not what the chair holds afterwards.
        EXPECT_FALSE(r.lines().contains(c.edit.section('=', 0, 0) + ' ' + c.edit.section('=', 1))) << r.out.toStdString();
    }
}

TEST(EngineLiveTool, AnEditThatIsNotTwoHexWordsIsAUsageError)
{
    for (const QStringList& args : {live({}, false), live({TopSpeed}), live({TopSpeed + "=7"}), live({"30=0x1"}),
                                    live({TopSpeed + "=0x123456789"})}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        expectUsageError(runKivoTool(args));
    }
}
