#pragma once

#include <QString>
#include <QStringList>

// Runs kivo-tool with arguments and collects what it printed.
struct ToolResult
{
    int exitCode = -1;
    QString out;
    QString err;
    // stdout without the final line feed, split into lines.
    QStringList lines() const;
};

ToolResult runKivoTool(const QStringList& args, int timeoutMs = 60000);
