#include "ToolRunner.h"

#include <QProcess>

QStringList ToolResult::lines() const
{
    QString text = out;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

ToolResult runKivoTool(const QStringList& args, int timeoutMs)
{
    ToolResult result;
    QProcess process;
    process.start(QStringLiteral(KIVO_TOOL_PATH), args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("kivo-tool timed out");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
