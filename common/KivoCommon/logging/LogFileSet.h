#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace Kivo {

// The rotating set of application log files: "<folder>/<base>.kvo<i>" with
// i = 0 ... N-1, at most M bytes each (one overlong line still goes whole).
//
// Settings (user scope):
//   "loggingNumOfFiles"    N, default 5, clamped to 1..10 so that the index is
//                          one character ("*.kvo?" finds every file)
//   "loggingMaxByteCount"  M, default 5 MiB, at least 64 KiB
//   "lastlogfile"          the file name last started; the next run starts the
//                          file after it
//
// Value type, reentrant.
class LogFileSet
{
public:
    static constexpr int kDefaultNumFiles = 5;
    static constexpr int kMaxNumFiles = 10;
    static constexpr qint64 kDefaultMaxBytes = 5 * 1024 * 1024;
    static constexpr qint64 kMinMaxBytes = 64 * 1024;
    static constexpr char kDefaultBaseName[] = "kspc";

    // Folder, N and M from the standard location and the settings; an empty
    // base name gives "kspc".
    static LogFileSet fromSettings(const QString& baseName);
    // The application data folder + "/logs".
    static QString defaultFolder();

    // The "lastlogfile" setting, and storing it.
    static QString lastLogFile();
    static void setLastLogFile(const QString& fileName);

    LogFileSet(const QString& folder, const QString& baseName, int numFiles, qint64 maxBytes);

    const QString& folder() const { return m_folder; }
    const QString& baseName() const { return m_baseName; }
    int numFiles() const { return m_numFiles; }
    qint64 maxBytes() const { return m_maxBytes; }

    // "kspc.kvo3" and its path in the folder.
    QString fileName(int index) const;
    QString filePath(int index) const;
    // The index of a file name of this set ("<base>.kvo" and a digit), if it
    // is one. It may lie at or above N when N was lowered since.
    std::optional<int> indexOf(const QString& fileName) const;
    // (index of `lastFileName` + 1) mod N; 0 when the name is empty or not of
    // this set.
    int nextIndex(const QString& lastFileName) const;
    // Every index, oldest first: those after `currentIndex` (taken mod N),
    // wrapping, ending with it.
    std::vector<int> oldestFirst(int currentIndex) const;

private:
    QString m_folder;
    QString m_baseName;
    int m_numFiles;
    qint64 m_maxBytes;
};

} // namespace Kivo
