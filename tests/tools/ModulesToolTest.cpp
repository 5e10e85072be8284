#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString sample()
{
    return KivoTest::buildPath(QStringLiteral("databases/qdx.db"));
}

ToolResult modules(const QStringList& args)
{
    return runKivoTool(QStringList{QStringLiteral("modules"), QStringLiteral("--db"), sample()} + args);
}

} // namespace

TEST(ModulesTool, CatalogueAddableModulesAndNames)
{
    const ToolResult catalogue = modules({QStringLiteral("catalogue")});
    ASSERT_EQ(catalogue.exitCode, 0) << catalogue.err.toStdString();
    EXPECT_TRUE(catalogue.lines().contains(QStringLiteral("1105524 key 0 order 20 Gyro module: 675421/1 "
                                                          "1138375/1 1138375/2 1429687/1 1429687/2")));
    EXPECT_TRUE(catalogue.lines().contains(QStringLiteral("1105530 key 0 order 90 Charger:")));

    // Control I/O 7.6, seating module 11.3, seating motions 9.1.
    const ToolResult addable = modules({QStringLiteral("addable"), QStringLiteral("01 01 03 07 06 0b 03 09 01")});
    ASSERT_EQ(addable.exitCode, 0) << addable.err.toStdString();
    EXPECT_EQ(addable.lines().value(2), QStringLiteral("1132719 key 1 variant 62 access 32 order 61 Seating module-2"));
    EXPECT_EQ(addable.lines().size(), 8);

    EXPECT_EQ(modules({QStringLiteral("name"), QStringLiteral("8"), QStringLiteral("1")}).out,
              QStringLiteral("Input/output module A-1 / Input/output 1\n"));
    EXPECT_EQ(modules({QStringLiteral("name"), QStringLiteral("8"), QStringLiteral("99")}).out,
              QStringLiteral("no channel\n"));
}

TEST(ModulesTool, PagesParametersAndHash)
{
    const ToolResult pages = modules({QStringLiteral("pages")});
    EXPECT_EQ(pages.lines().value(0), QStringLiteral("1 461901 Home"));
    EXPECT_TRUE(pages.lines().contains(QStringLiteral("13 2 ")));

    const ToolResult parameters =
        modules({QStringLiteral("parameters"), QStringLiteral("1105578"), QStringLiteral("0"), QStringLiteral("01 01 01 07 06")});
    ASSERT_EQ(parameters.exitCode, 0) << parameters.err.toStdString();
    EXPECT_TRUE(parameters.lines().contains(QStringLiteral("reason 8 prefix 124 id 100036 virtual")));

    QFile file(sample());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(modules({QStringLiteral("hash")}).out,
              QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()) + "\n");
}

TEST(ModulesTool, BadArgumentsAreUsageErrors)
{
    expectUsageError(modules({QStringLiteral("bogus")}), QStringLiteral("unknown action"));
    expectUsageError(modules({QStringLiteral("name"), QStringLiteral("8")}), QStringLiteral("prefix"));
    expectUsageError(modules({QStringLiteral("addable"), QStringLiteral("zz")}), QStringLiteral("hex"));
    expectUsageError(modules({QStringLiteral("pages"), QStringLiteral("extra")}), QStringLiteral("unexpected"));
}
