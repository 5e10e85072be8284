#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// Records, instead of printing, every message of the given categories while
// it lives (others are printed as before). The innermost of nested captures
// records; thread-safe, since the link's worker logs from its own thread. Create it
// before, and so destroy it after, the threads that log.
class LogCapture
{
public:
    explicit LogCapture(QStringList categories = {QStringLiteral("log.comms"), QStringLiteral("log.transport")});
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const;
    // Messages that contain text.
    int count(const QString& text) const;
    QString joined() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_categories;
    mutable std::mutex m_mutex;
    QStringList m_messages;
};
