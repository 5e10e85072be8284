#pragma once

#include <QString>

// The folder of this process's temporary files that hold documents (private
// copies of opened files, new documents before they are saved).
//
//   <temp>/kivo-studio-<uid>/          0700, owned by the user, not a link
//   <temp>/kivo-studio-<uid>/<run>/    0700, one per running process, locked
//   <temp>/kivo-studio-<uid>/<run>/{uuid}   0600, created exclusively
//
// A run folder is made as "setup-<id>", locked, and only then renamed to
// "run-<id>", so it never shows unlocked under its run name. At first use the
// folders of processes that are gone (their lock is free, or they have none)
// are removed, so files left by a crash do not stay behind; a folder changed
// in the last 15 minutes is left alone, since a run starting at the same
// moment may not hold its lock yet. A per-user folder that another user owns,
// or that is a symbolic link, is not used: every createFile() then fails.
//
// Thread-safe: one process-wide object, made on first use.
class PrivateTempFolder
{
public:
    static PrivateTempFolder& instance();

    bool isUsable() const { return !m_path.isEmpty(); }
    // This process's folder; empty when it could not be made safely.
    QString path() const { return m_path; }

    // A new empty file named by a fresh UUID in braces; its path, or an empty
    // string on failure.
    QString createFile() const;

    // The per-user folder under a temporary folder.
    static QString userFolder(const QString& tempRoot);

    // A run folder under another temporary folder (instance() uses QDir::tempPath()).
    explicit PrivateTempFolder(const QString& tempRoot);
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

private:

    QString m_path;
    int m_lockFd = -1;
};
