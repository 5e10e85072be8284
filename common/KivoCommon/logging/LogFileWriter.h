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
// Each line is encrypted and handed to the operating system in one write, so
// a process that dies at any moment leaves every earlier line readable. A
// failed write closes the writer: the keystream would no longer match the
// file, and later lines would be unreadable.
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

    // Empties the file at `index` (creating the folder when needed) and writes a
    // new header with a fresh nonce. False, closed and errorString() set on failure.
    [[nodiscard]] bool start(int index);
    // Appends one line (UTF-8, its LF included). When the line would take a file
    // that already holds a line past the size limit, the next file is started
    // first; a single overlong line is still written whole.
    [[nodiscard]] bool append(const QByteArray& line);
    // Closes the file and releases the cipher.
    void close();

    bool isOpen() const { return m_cipher != nullptr; }
    int currentIndex() const { return m_index; }
    QString currentPath() const;
    qint64 size() const { return m_size; }
    const LogFileSet& files() const { return m_files; }
    const QString& errorString() const { return m_error; }

private:
    bool fail(const QString& what);

    LogFileSet m_files;
    QByteArray m_key;
    QFile m_file;
    std::unique_ptr<LogCipher> m_cipher;
    std::function<void(const QString&)> m_fileStarted;
    int m_index = -1;
    qint64 m_size = 0;
    QString m_error;
};

} // namespace Kivo
