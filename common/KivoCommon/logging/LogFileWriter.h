#pragma once

#include "KivoCommon/logging/LogFileSet.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

namespace Kivo {

class LogCipher;

// Writes encrypted lines into the current file of a log file set and moves on
// to the next file when the current one is full.
//
// append() gathers lines; flush() encrypts what was gathered and hands it to
// the operating system in one write, so a process that dies at any moment
// leaves every line of earlier flushes readable, and at most the last line
// cut. A failed write closes the writer (the keystream would no longer match
// the file, and later lines would be unreadable) and keeps the lines it could
// not write for takeUnwritten().
//
// Not thread-safe: the owner serialises every call (Logging holds its write
// mutex around it).
class LogFileWriter
{
public:
    LogFileWriter(const LogFileSet& files, const QByteArray& key);
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Called with the file name each time a file is started, e.g. to store it
    // as "lastlogfile".
    void setFileStartedHandler(std::function<void(const QString& fileName)> handler);

    // Flushes, then empties the file at `index` (creating the folder when
    // needed) and writes a new header with a fresh nonce. False, closed and
    // errorString() set on failure.
    [[nodiscard]] bool start(int index);
    // Gathers one line (UTF-8, its LF included). When the line would take a file
    // that already holds a line past the size limit, the gathered lines are
    // flushed and the next file is started first; a single overlong line still
    // goes whole into one file.
    [[nodiscard]] bool append(const QByteArray& line);
    // Writes the gathered lines.
    [[nodiscard]] bool flush();
    // After a failure: the lines that did not reach the file (plain text).
    QByteArray takeUnwritten();
    // Flushes, closes the file and releases the cipher.
    void close();

    bool isOpen() const { return m_cipher != nullptr; }
    int currentIndex() const { return m_index; }
    QString currentPath() const;
    // The file's size once flushed, gathered lines included.
    qint64 size() const { return m_size; }
    int pendingBytes() const { return m_pending.size(); }
    const LogFileSet& files() const { return m_files; }
    const QString& errorString() const { return m_error; }

private:
    bool fail(const QString& what);
    bool writePending();

    LogFileSet m_files;
    QByteArray m_key;
    QFile m_file;
    std::unique_ptr<LogCipher> m_cipher;
    std::function<void(const QString&)> m_fileStarted;
    QByteArray m_pending;    // gathered, not yet written (plain text)
    QByteArray m_unwritten;  // lines a failed write lost (plain text)
    int m_index = -1;
    qint64 m_size = 0;
    QString m_error;
};

} // namespace Kivo
