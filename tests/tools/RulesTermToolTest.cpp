/*
 * Chains edits of one rules blob through kivo-tool rules and checks the term lines printed after
 * an edit. The blob travels as an argument: an edit prints its result as the last line, blobOf()
 * cuts it out, and the next rules() call takes it as input. The order of the first two edits
 * matters, since the later ones build on the second blob.
 */
#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

ToolResult rules(QStringList args)
{
    // Prepending builds the front backwards: the arguments end up as rules --db <path> term-add
    // and so on.
    args.prepend(KivoTest::buildPath(QStringLiteral("databases/qdx.db")));
    args.prepend(QStringLiteral("--db"));
    args.prepend(QStringLiteral("rules"));
    return runKivoTool(args);
}

// The blob line of an edit.
QString blobOf(const ToolResult& result)
{
    // mid(5) cuts the five characters ahead of the blob. A run that printed nothing gives an empty
    // string.
    const QStringList lines = result.lines();
    return lines.isEmpty() ? QString() : lines.last().mid(5);
}

} // namespace

TEST(RulesTool, TermEditsOnAnInputsPatterns)
{
    const ToolResult first = rules({QStringLiteral("term-add"), QStringLiteral(""), QStringLiteral("1024"),
                                    QStringLiteral("14")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.lines().value(0), QStringLiteral("simple 14 <- 1024"));

    // An if on 5 turns the simple pattern into an else on 5.
    const ToolResult second = rules({QStringLiteral("term-add"), blobOf(first), QStringLiteral("1024"),
                                     QStringLiteral("28676"), QStringLiteral("5")});
    // Fatal on failure, because the three edits below reuse this blob.
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.lines().mid(0, 2),
              (QStringList{QStringLiteral("if 28676 <- 1024 if 5"), QStringLiteral("else 14 <- 1024 not 5")}));

    // Terms count from 0 in printed order, so 0 is the if on 5. With it gone the else has nothing
    // left to exclude and becomes simple again.
    const ToolResult deleted = rules({QStringLiteral("term-delete"), blobOf(second), QStringLiteral("1024"),
                                      QStringLiteral("0")});
    EXPECT_EQ(deleted.lines().value(0), QStringLiteral("simple 14 <- 1024"));

    // Starts from second, not from deleted, so term 1 is still the else.
    const ToolResult guarded = rules({QStringLiteral("term-output"), blobOf(second), QStringLiteral("1024"),
                                      QStringLiteral("1"), QStringLiteral("4096"), QStringLiteral("guarded")});
    EXPECT_EQ(guarded.lines().value(1), QStringLiteral("else 4096 <- 1024 not 5 not 767"));

    const ToolResult stop = rules({QStringLiteral("term-add"), QStringLiteral(""), QStringLiteral("1024"),
                                   QStringLiteral("14"), QStringLiteral("0"), QStringLiteral("stop")});
    EXPECT_EQ(stop.lines().value(0), QStringLiteral("else 14 <- 1024 not 1 not 2 not 768"));

    // The blob holds terms 0 and 1 only, so 9 is out of range.
    expectUsageError(rules({QStringLiteral("term-delete"), blobOf(second), QStringLiteral("1024"), QStringLiteral("9")}),
                     QStringLiteral("no term 9"));
    expectUsageError(rules({QStringLiteral("term-add"), QStringLiteral(""), QStringLiteral("1024"), QStringLiteral("14"),
                            QStringLiteral("5"), QStringLiteral("loud")}),
                     QStringLiteral("unknown context"));
}
