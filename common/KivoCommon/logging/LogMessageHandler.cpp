/*
 * Turns each Qt message into one text line and routes it to the installed sink, or to stderr when
 * there is none. The sink pointer is atomic and shared by all threads, while the flag that detects
 * logging from within the logger belongs to each thread.
 */
#include "KivoCommon/logging/LogMessageHandler.h"

#include <QDateTime>

#include <atomic>
#include <cstdio>
#include <ctime>

namespace Kivo {

namespace {
thread_local bool t_insideLogger = false;
std::atomic<LogLineSink*> s_sink{nullptr};
} // namespace

LogMessageHandler::ReentryGuard::ReentryGuard()
    : m_wasInside(t_insideLogger)
{
    // The earlier value is kept in m_wasInside, so when guards nest, the inner one's end leaves
    // the thread still marked.
    t_insideLogger = true;
}

LogMessageHandler::ReentryGuard::~ReentryGuard()
{
    t_insideLogger = m_wasInside;
}

QtMessageHandler LogMessageHandler::install(LogLineSink* sink)
{
    // Stored before the handler goes in, so the first message it receives already finds the sink.
    s_sink.store(sink);
    return qInstallMessageHandler(&LogMessageHandler::handle);
}

void LogMessageHandler::uninstall(QtMessageHandler previous)
{
    qInstallMessageHandler(previous);
    s_sink.store(nullptr);
}

QChar LogMessageHandler::levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QLatin1Char('D');
    case QtInfoMsg:
        return QLatin1Char('I');
    case QtWarningMsg:
        return QLatin1Char('W');
    case QtCriticalMsg:
        return QLatin1Char('E');
    case QtFatalMsg:
        return QLatin1Char('F');
    }
    return QLatin1Char('?');
}

QString LogMessageHandler::formatLine(QtMsgType type, const char* category, const QString& message,
                                      qint64 msecsSinceEpoch)
{
    // "dd/MM/yy hh:mm:ss.zzz " by hand: QDateTime's local time costs several
    // microseconds a call, more than all the rest of a line.
    const std::time_t seconds = std::time_t(msecsSinceEpoch / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[80];
    // tm_mon counts from 0 and tm_year from 1900, so 2024 is held as 124 and printed as 24. A time
    // of 1500 ms gives second 1 and ".500".
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d.%03d [", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec, int(msecsSinceEpoch % 1000));
    QString line;
    line.reserve(40 + message.size());
    line += QLatin1String(stamp);
    line += levelLetter(type);
    line += QLatin1Char(':');
    line += QLatin1String(category ? category : "default");
    line += QLatin1String("] ");
    line += message;
    return line;
}

QString LogMessageHandler::filterRules(const QString& settingText)
{
    QString rules = QStringLiteral("qt.qpa.gl*=true\nlog.write_params_generator.debug=false\n");
    QString extra = settingText;
    // Qt reads one rule per line, so "a.debug=true;b.info=false" becomes two rules.
    extra.replace(QLatin1Char(';'), QLatin1Char('\n'));
    return rules + extra.trimmed();
}

void LogMessageHandler::writeToStderr(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void LogMessageHandler::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Read before the guard is made, since the guard sets the flag and every message would then
    // look reentrant.
    const bool reentered = t_insideLogger;
    ReentryGuard guard;
    const QString line = formatLine(type, context.category, message, QDateTime::currentMSecsSinceEpoch());
    LogLineSink* sink = reentered ? nullptr : s_sink.load();
    if (!sink)
        writeToStderr(line);
    else if (type == QtFatalMsg)
        sink->writeLineNow(line);
    else
        sink->postLine(line);
}

} // namespace Kivo
