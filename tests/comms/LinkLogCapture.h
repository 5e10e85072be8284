#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// Records, instead of printing, every message of several categories while it
// lives (others are printed as before); the link's tests need "log.comms" and
// "log.transport" at once, from the worker's thread. The innermost of nested
// captures records. Thread-safe; create it before, and so destroy it after,
// the threads that log.
class LinkLogCapture
{
public:
    explicit LinkLogCapture(QStringList categories = {QStringLiteral("log.comms"), QStringLiteral("log.transport")});
    ~LinkLogCapture();

    LinkLogCapture(const LinkLogCapture&) = delete;
    LinkLogCapture& operator=(const LinkLogCapture&) = delete;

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
