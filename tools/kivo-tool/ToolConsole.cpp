/*
 * Writes the tool's messages to stderr, either as whole lines or as a status line redrawn in
 * place, and filters Qt's log messages on the way. One mutex guards the writes made here and the
 * flag for an unfinished status line, so a whole line first wipes the status and never lands
 * behind it. install puts the filter in place and keeps the earlier handler, which then does the
 * printing.
 */
#include "ToolConsole.h"

#include <QLoggingCategory>

#include <atomic>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace ToolConsole {
namespace {

std::atomic<bool> verboseMode{false};
QtMessageHandler previousHandler = nullptr;

std::mutex& writeMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Under writeMutex: whether a status line stands on the terminal unfinished.
bool statusShown = false;

// Under writeMutex.
void clearStatusLocked()
{
    if (!statusShown)
        return;
    // Back to the first column, then the terminal sequence that erases to the end of the line.
    std::fputs("\r\x1b[K", stderr);
    statusShown = false;
}

void writeLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    // The mutex is not recursive, so nothing that holds it may call writeLine or endStatus;
    // clearStatusLocked exists for that case.
    std::lock_guard<std::mutex> lock(writeMutex());
    clearStatusLocked();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool isControl(char16_t c)
{
    // Besides the ASCII controls this covers 0x80 to 0x9F, which some terminals also obey.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

QString escapedExcept(const QString& text, bool keepLineBreaks)
{
    QString result;
    result.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (!isControl(c) || (keepLineBreaks && (c == u'\n' || c == u'\t'))) {
            result += qc;
            continue;
        }
        switch (c) {
        case u'\n': result += QLatin1String("\\n"); break;
        case u'\t': result += QLatin1String("\\t"); break;
        case u'\r': result += QLatin1String("\\r"); break;
        // An ESC comes out as the visible text \x1B.
        default: result += QString::asprintf("\\x%02X", unsigned(c));
        }
    }
    return result;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Fatal messages pass even in quiet mode, since Qt ends the program after them.
    if (!verboseMode && type != QtFatalMsg)
        return;
    // The handler before (the BlueZ probe filter, then Qt's own) prints it in
    // Qt's form, "category: message"; a status line is ended first.
    endStatus();
    if (previousHandler)
        previousHandler(type, context, message);
    else
        writeLine(escapedExcept(qFormatLogMessage(type, context, message), true));
}

} // namespace

bool takeVerbose(QStringList& args)
{
    // Both spellings are removed wherever they stand, so the groups never see them as unexpected
    // arguments.
    const int removed = args.removeAll(QStringLiteral("-v")) + args.removeAll(QStringLiteral("--verbose"));
    return removed > 0;
}

void install(bool verbose)
{
    verboseMode = verbose;
    // Quiet, the debug and info lines are not even formatted.
    QLoggingCategory::setFilterRules(verbose ? QStringLiteral("*.debug=true\nqt.*.debug=false")
                                             : QStringLiteral("*.debug=false\n*.info=false"));
    // Meant to run once: a second call would get handle back as the previous handler, and it would
    // then call itself.
    previousHandler = qInstallMessageHandler(&handle);
}

bool isVerbose()
{
    return verboseMode;
}

QString escaped(const QString& text)
{
    return escapedExcept(text, false);
}

void printError(const QString& group, const QString& message)
{
    writeLine(group.isEmpty() ? QStringLiteral("kivo-tool: %1").arg(escaped(message))
                              : QStringLiteral("kivo-tool %1: %2").arg(group, escaped(message)));
}

void printLine(const QString& line)
{
    writeLine(escaped(line));
}

bool stderrIsTerminal()
{
    static const bool terminal = isatty(STDERR_FILENO) == 1;
    return terminal;
}

void showStatus(const QString& line)
{
    // In a file or pipe each status becomes a line of its own, without control sequences.
    if (!stderrIsTerminal()) {
        writeLine(escaped(line));
        return;
    }
    const QByteArray bytes = escaped(line).toUtf8();
    std::lock_guard<std::mutex> lock(writeMutex());
    std::fputs("\r\x1b[K", stderr);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    // No newline was written, so the next whole line has to clear this one first.
    statusShown = true;
}

void endStatus()
{
    std::lock_guard<std::mutex> lock(writeMutex());
    clearStatusLocked();
    std::fflush(stderr);
}

} // namespace ToolConsole
