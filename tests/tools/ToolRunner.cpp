/*
 * Starts kivo-tool as a child process, waits for it and returns its exit code and output as a
 * ToolResult. The public runners differ only in the environment and working folder they prepare
 * before handing over to run(). The two expect functions then check a result against the tool's
 * exit-code rules.
 */
#include "ToolRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

QStringList ToolResult::lines() const
{
    // Only one line feed is cut, so "a\n\n" gives "a" and an empty line. Empty text is handled
    // apart because split() would return one empty string instead of no lines.
    QString text = out;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

namespace {

ToolResult run(QProcess& process, const QStringList& args, int timeoutMs)
{
    ToolResult result;
    process.start(kivoToolPath(), args);
    if (!process.waitForFinished(timeoutMs)) {
        // The cause is read before kill(), which would replace it with a crash error.
        const bool timedOut = process.error() == QProcess::Timedout;
        const QString why = process.errorString();
        process.kill();
        process.waitForFinished();
        result.err = timedOut ? QStringLiteral("kivo-tool timed out") : QStringLiteral("kivo-tool failed: ") + why;
        result.err += QLatin1Char('\n') + QString::fromUtf8(process.readAllStandardError());
        // exitCode keeps its initial -1, and stdout is dropped.
        return result;
    }
    // A crashed process has no valid exit code, so it reports -1 as well.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

QString kivoToolPath()
{
    return QStringLiteral(KIVO_TOOL_PATH);
}

QString kivoToolFolder()
{
    return QFileInfo(kivoToolPath()).absolutePath();
}

ToolResult runKivoTool(const QStringList& args, int timeoutMs)
{
    return runKivoTool(args, QProcessEnvironment::systemEnvironment(), timeoutMs);
}

ToolResult runKivoTool(const QStringList& args, const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    return run(process, args, timeoutMs);
}

ToolResult runKivoToolFromItsFolder(const QStringList& args, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KIVO_PROGRAM_DIR"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(kivoToolFolder());
    return run(process, args, timeoutMs);
}

void expectFailure(const ToolResult& result, const QString& messagePart)
{
    // Non-fatal checks, so the caller goes on after a mismatch.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    if (!messagePart.isEmpty()) {
        EXPECT_TRUE(result.err.contains(messagePart)) << result.err.toStdString();
    }
}

void expectUsageError(const ToolResult& result, const QString& messagePart)
{
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    // Counting line feeds also catches a message that lacks its final one.
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    if (!messagePart.isEmpty()) {
        EXPECT_TRUE(result.err.contains(messagePart)) << result.err.toStdString();
    }
}
