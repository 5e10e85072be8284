#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

ToolResult cio(const QStringList& args)
{
    return runKivoTool(QStringList{QStringLiteral("cio")} + args);
}

} // namespace

TEST(CioTool, PrintsTheControlInputTablesAndIdFormulas)
{
    const struct
    {
        QStringList args;
        QString out;
    } cases[] = {
        {{"option-row", "9", "1", "-", "0"}, "8\n"},
        {{"option-row", "9", "0", "1", "-"}, "none\n"},
        {{"port-mode", "3"},
         "input type 9\nfail-safe default 0 offered 0\nstability checking default 1 offered 1\n"
         "normally closed default 0 offered 0\n"},
        {{"port-mode", "12"},
         "input type 6\nfail-safe default - offered -\nstability checking default - offered -\n"
         "normally closed default - offered -\n"},
        {{"input-type", "2"}, "default port mode 7\nport modes 7 18\n"},
        {{"mask", "0x06"}, "0 1 2 5 7 8 9\n"},
        {{"slot", "100072"}, "band 0 position 2 offset 2\n"},
        {{"rule-cell", "100076", "3"}, "872\n"},
        {{"link", "0xF800"}, "link\n"},
        {{"link", "0xFFFE"}, "no link\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult result = cio(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
    }
    // An id that is no slot is an input the command cannot take.
    expectUsageError(cio({QStringLiteral("slot"), QStringLiteral("100040")}), QStringLiteral("not a slot base id: 100040"));
}

TEST(CioTool, BadArgumentsAreUsageErrors)
{
    expectUsageError(cio({}), QStringLiteral("action"));
    expectUsageError(cio({QStringLiteral("table")}), QStringLiteral("unknown action"));
    expectUsageError(cio({QStringLiteral("option-row"), QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("-"),
                          QStringLiteral("-")}),
                     QStringLiteral("fail-safe"));
    expectUsageError(cio({QStringLiteral("rule-cell"), QStringLiteral("100041"), QStringLiteral("1")}),
                     QStringLiteral("rule cell"));
    expectUsageError(cio({QStringLiteral("mask")}), QStringLiteral("takes 1"));
}

TEST(RulesTool, TheOutputTreesOfAParameterSet)
{
    // Function 1 drives in profile 1, function 2 is a template.
    const ToolResult result = runKivoTool(
        {QStringLiteral("rules"), QStringLiteral("--db"), KivoTest::buildPath(QStringLiteral("databases/qdx.db")),
         QStringLiteral("set-trees"),
         QStringLiteral("00 01 0D 01 03 05 03 07 06 08 01 09 01 0D 01 0E 01 0F 01 13 02 1B 02 1D 01 1F 01 0B 03"),
         QStringLiteral("02 01 01 01 01 00 00 01 00 00 FE 00 01 02 00 00 02 00 00")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.lines();
    const int event = lines.indexOf(QStringLiteral("event"));
    const int fallingEdge = lines.indexOf(QStringLiteral("falling edge"));
    ASSERT_TRUE(lines.value(0) == QStringLiteral("full") && event > 0 && fallingEdge > event);
    const auto has = [&lines](int from, int to, const QString& part) {
        for (int i = from; i < to; ++i)
            if (lines.at(i).contains(part))
                return true;
        return false;
    };
    EXPECT_TRUE(has(0, event, QStringLiteral("[29953]")));
    EXPECT_FALSE(has(0, lines.size(), QStringLiteral("[29954]"))); // the template's
    EXPECT_TRUE(has(0, event, QStringLiteral("[4096]")));
    EXPECT_FALSE(has(event, lines.size(), QStringLiteral("[4096]"))); // state only
    EXPECT_TRUE(has(event, fallingEdge, QStringLiteral("Seating step [25604]")));
    EXPECT_FALSE(has(fallingEdge, lines.size(), QStringLiteral("[25604]"))); // on a motion channel
    expectUsageError(runKivoTool({QStringLiteral("rules"), QStringLiteral("set-trees"),
                                  QStringLiteral("00 01 01 01 03"), QStringLiteral("05")}),
                     QStringLiteral("user profile table"));
}

TEST(RulesTool, TheIssuesTheRulesBlobFindsInAParameterSet)
{
    // The same chair as above; 1024 -> 4096 is a rule it can run, 9998 no
    // output it knows.
    const QString napis =
        QStringLiteral("00 01 0D 01 03 05 03 07 06 08 01 09 01 0D 01 0E 01 0F 01 13 02 1B 02 1D 01 1F 01 0B 03");
    const QString navigation = QStringLiteral("02 01 01 01 01 00 00 01 00 00 FE 00 01 02 00 00 02 00 00");
    const struct
    {
        QString rules;
        int exitCode;
        QString out;
    } cases[] = {
        {QStringLiteral("01000100100001040000"), 0, QStringLiteral("no issues\n")},
        {QStringLiteral("01000100270e01040000"), 1, QStringLiteral("0 invalid ids\n")},
        {QStringLiteral("0100010023"), 1, QStringLiteral("11 malformed rules\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules.toStdString());
        const ToolResult result = runKivoTool({QStringLiteral("rules"), QStringLiteral("issues"), c.rules, napis, navigation});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
    }
    expectUsageError(runKivoTool({QStringLiteral("rules"), QStringLiteral("issues"), QStringLiteral("01"), napis,
                                  QStringLiteral("05")}),
                     QStringLiteral("user profile table"));
}
