#pragma once

#include <QString>
#include <QtGlobal>

namespace Kivo {

// Where the message handler sends formatted lines (Logging implements it).
class LogLineSink
{
public:
    virtual ~LogLineSink() = default;
    // Hands a line to the log's own thread; must not block on disk I/O.
    virtual void postLine(const QString& line) = 0;
    // Writes a line before returning: the process is about to abort.
    virtual void writeLineNow(const QString& line) = 0;
};

// The Qt message handler of the application log and the line format.
//
// A line is the local time "dd/MM/yy hh:mm:ss.zzz " followed by
// "[<level>:<category>] <message>"; the level letters are D (debug), I (info),
// W (warning), E (critical: the error lines) and F (fatal).
//
// The handler may run on any thread. It only formats and posts; it calls
// nothing that may itself log or take another subsystem's lock. A message
// raised while the same thread is already inside the logger (see ReentryGuard)
// goes straight to stderr instead of looping back.
class LogMessageHandler
{
public:
    // Marks the current thread as inside the logger while it lives.
    class ReentryGuard
    {
    public:
        ReentryGuard();
        ~ReentryGuard();
        ReentryGuard(const ReentryGuard&) = delete;
        ReentryGuard& operator=(const ReentryGuard&) = delete;

    private:
        bool m_wasInside;
    };

    // Installs the handler that feeds `sink`; returns the handler it replaced.
    static QtMessageHandler install(LogLineSink* sink);
    // Puts `previous` back and forgets the sink. Lines posted before stay posted.
    static void uninstall(QtMessageHandler previous);

    static QChar levelLetter(QtMsgType type);
    // `msecsSinceEpoch` is shown in local time.
    static QString formatLine(QtMsgType type, const char* category, const QString& message, qint64 msecsSinceEpoch);

    // The filter rules of the log: "qt.qpa.gl*=true", then
    // "log.write_params_generator.debug=false", then `settingText` (the
    // "logging" setting), whose rules may be separated by LF or ";". Later rules win.
    static QString filterRules(const QString& settingText);

    // Writes one line to stderr (UTF-8, LF added).
    static void writeToStderr(const QString& line);

    // The handler itself (public for tests that call it directly).
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

} // namespace Kivo
