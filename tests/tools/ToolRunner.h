#pragma once

#include <QProcessEnvironment>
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
// The same in the given environment.
ToolResult runKivoTool(const QStringList& args, const QProcessEnvironment& environment, int timeoutMs = 60000);

// The built kivo-tool's path, and its folder in the build tree.
QString kivoToolPath();
QString kivoToolFolder();

// Runs kivo-tool as a user runs the built binary: from its own folder as the
// current folder, without KIVO_PROGRAM_DIR (which the test environment sets for
// the other runs), so the program finds its own files.
ToolResult runKivoToolFromItsFolder(const QStringList& args, int timeoutMs = 60000);

// Checks the usage-error contract of every command: exit code 2, nothing on
// stdout, one line on stderr that contains the expected text.
void expectUsageError(const ToolResult& result, const QString& messagePart = QString());
// Checks the failure contract: exit code 1 and one line on stderr that
// contains the expected text (stdout may hold what was done before).
void expectFailure(const ToolResult& result, const QString& messagePart = QString());
