#include "KivoCommon/logging/LogMessageHandler.h"

#include <atomic>
#include <cstdio>

namespace Kivo {

namespace {
thread_local bool t_insideLogger = false;
std::atomic<LogLineSink*> s_sink{nullptr};
} // namespace

LogMessageHandler::ReentryGuard::ReentryGuard()
    : m_wasInside(t_insideLogger)
{
    t_insideLogger = true;
}

LogMessageHandler::ReentryGuard::~ReentryGuard()
{
    t_insideLogger = m_wasInside;
}

QtMessageHandler LogMessageHandler::install(LogLineSink* sink)
{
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
                                      const QDateTime& time)
{
    QString line = time.toString(QStringLiteral("dd/MM/yy hh:mm:ss.zzz "));
    line.reserve(line.size() + message.size() + 32);
    line += QLatin1Char('[');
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
    const bool reentered = t_insideLogger;
    ReentryGuard guard;
    const QString line = formatLine(type, context.category, message, QDateTime::currentDateTime());
    LogLineSink* sink = reentered ? nullptr : s_sink.load();
    if (!sink)
        writeToStderr(line);
    else if (type == QtFatalMsg)
        sink->writeLineNow(line);
    else
        sink->postLine(line);
}

} // namespace Kivo
