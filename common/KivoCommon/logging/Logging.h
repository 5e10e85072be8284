#pragma once

#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/logging/LogMessageHandler.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Kivo {

class LogFileWriter;

// The application log: every Qt message of the process, as one line each, in
// an encrypted rotating file set (LogFileSet, LogFileFormat).
//
// Thread affinity: lives on its own thread ("thread_logging"); `main` moves it
// there and connects the thread's `started` to start(). The message handler
// runs on whichever thread logs and posts each line here, so a caller never
// waits for the disk; the log's thread writes every line that has come so far
// in one write. A fatal message is written before the handler returns.
//
// stop(), requestLatestLogData() and exportLogs() may be called from any
// thread: while the log runs they re-post themselves to the log's thread and
// answer after the lines posted before them are written; while it does not
// (before start, after stop, thread gone) they answer at once on the caller's
// thread, so a caller waiting in a local event loop is never left hanging.
// Connect to the answering signals with a queued connection.
// decryptLog() and decryptLogs() are reentrant and leave the running log alone.
//
// A folder that cannot be written does not stop the program: the lines go to
// stderr instead, which is said once on stderr.
class Logging : public QObject, private LogLineSink
{
    Q_OBJECT

public:
    // The process-wide log, made on first use; `name` (first call only) is the
    // base name of its files, "kspc" when empty.
    static Logging* instance(const QString& name = QString());

    // Set at the end of start() and of stop(); `main` waits on it.
    ReadyFlag& readyFlag() { return m_ready; }
    bool isRunning() const { return m_running.load(); }
    // The file being written; empty when not running or writing to stderr.
    QString currentFilePath() const;

    // One log file into path + ".txt" with this installation's key: 0, or -1 on failure.
    static int decryptLog(const QString& path);
    // An exported bundle into path + ".txt" (combine) or one text per member:
    // the number of members, or -1 on failure (no output is left behind).
    static int decryptLogs(const QString& path, bool combine);

public slots:
    // Filter rules, key, next file of the set, message handler; then the ready flag.
    void start();
    // Removes the handler, closes the file, releases the cipher; always ends by
    // setting the ready flag. Lines posted before are written first.
    void stop();
    // Answers with latestLogData: the current file's lines, or an empty list.
    void requestLatestLogData();
    // Answers with logsExported: the bundle's absolute path, or "" on failure.
    void exportLogs();

signals:
    // Every written line (without its LF) while the user's highest access level is above 63.
    void newMessage(const QString& line);
    void latestLogData(const QStringList& lines);
    void logsExported(const QString& fileName);

protected:
    void customEvent(QEvent* event) override;

private:
    explicit Logging(const QString& baseName);
    ~Logging() override;

    // LogLineSink, called by the message handler on any thread.
    void postLine(const QString& line) override;
    void writeLineNow(const QString& line) override;

    // Writes the lines posted so far; on the log's thread (or on the caller's
    // when that thread is gone).
    void writePostedLines();
    // Under m_writeMutex: gathers a line for the file, or writes it to stderr
    // once the file failed.
    void writeLocked(const QString& line);
    // Under m_writeMutex: writes what was gathered.
    void flushLocked();
    void switchToStderrLocked(const QString& reason);
    // True when a call from this thread must be re-posted to the log's thread.
    bool repostToLogThread() const;

    const QString m_baseName;
    std::atomic<bool> m_running{false};
    ReadyFlag m_ready;

    // Lines posted by the handler and not yet taken by the log's thread. One
    // event is posted when the list turns non-empty; the log's thread then
    // takes every line that has come, in order, and writes them at once.
    std::mutex m_postedMutex;
    std::vector<QString> m_posted;

    // Guards the writer, the key and the stderr fallback; taken by the log's
    // thread and by a fatal message on any thread.
    mutable std::mutex m_writeMutex;
    std::unique_ptr<LogFileWriter> m_writer;
    QByteArray m_key;
    bool m_toStderr = false;

    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace Kivo
