#pragma once

#include <QMetaObject>
#include <QString>

#include <mutex>
#include <vector>

class KivoEngine;

// An engine's progress on stderr, whatever the task (read, write, upgrade,
// tuning): it follows the engine's progressStart, progressUpdate and
// progressFinish signals. On a terminal one status line is rewritten in place
// ("42% Reading the program"); elsewhere a plain line is printed when the text
// changes or the percentage passes another quarter, so a log stays short.
//
// Thread affinity: the slots run where the engine emits (its own thread, and
// the link's worker during a read); one mutex guards the state. end() may be
// called from any thread; the object must outlive the engine's signals
// (it disconnects in its destructor).
class ToolProgress
{
public:
    ToolProgress() = default;
    ~ToolProgress();
    ToolProgress(const ToolProgress&) = delete;
    ToolProgress& operator=(const ToolProgress&) = delete;

    void follow(KivoEngine& engine);
    // Clears the status line before a summary or an error is printed.
    void end();

    // The line shown for a title and a percentage (-1 and below: none known).
    static QString lineFor(const QString& title, int percent);

private:
    void start(const QString& title);
    void update(int percent, const QString& title);
    // Under m_mutex.
    void showLocked(bool force);

    std::mutex m_mutex;
    QString m_title;
    int m_percent = -1;
    QString m_shownTitle;
    int m_shownQuarter = -1;
    std::vector<QMetaObject::Connection> m_connections;
};
