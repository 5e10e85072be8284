#include "ToolRunner.h"

#include "tests/common/update/UpdateStandIns.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// A failed transfer leaves the target as it was, and nothing beside it.
TEST(UpdateTool, GetReplacesTheTargetOnlyWhenTheTransferSucceeds)
{
    HttpsStandIn server;
    ASSERT_TRUE(server.isReady());
    server.put(QStringLiteral("files/new.db"), "new content");
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.db"));
    const struct
    {
        const char* what;
        QString url;
        int exitCode;
        QByteArray content;
    } cases[] = {
        {"not found", server.url(QStringLiteral("files/none.db")), 1, "old content"},
        {"nobody listening", QStringLiteral("https://127.0.0.1:1/files/new.db"), 1, "old content"},
        {"fetched", server.url(QStringLiteral("files/new.db")), 0, "new content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(target, "old content");
        const ToolResult r = runKivoTool({"update", "get", c.url, target, "--cafile", server.caFile()});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(KivoTest::readFile(target), c.content);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target.db")});
    }
}

// Exit 1 when the check fails; 2 when there is no file to check.
TEST(UpdateTool, VerifyFailsForAnUntrustedOrMissingInstaller)
{
    QTemporaryDir dir;
    const QString unsigned_ = dir.filePath(QStringLiteral("Setup-2025.3.0.0.msi"));
    writeFile(unsigned_, "an installer without a signature");
    const ToolResult untrusted = runKivoTool({"update", "verify", unsigned_});
    EXPECT_EQ(untrusted.exitCode, 1);
    EXPECT_TRUE(untrusted.lines().contains(QStringLiteral("trusted no"))) << untrusted.out.toStdString();
    EXPECT_EQ(untrusted.err.count(QLatin1Char('\n')), 1) << untrusted.err.toStdString();

    const QString missing = dir.filePath(QStringLiteral("missing.msi"));
    const ToolResult absent = runKivoTool({"update", "verify", missing});
    expectUsageError(absent, missing);
}
