#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <mutex>

// Records, instead of printing, the messages of the given logging categories
// while it lives; other categories are printed as before. Captures nest: the
// innermost one records. Thread-safe: create it before, and so destroy it
// after, the threads that log.
class LogCapture
{
public:
    explicit LogCapture(const char* category = "log.kivo_common");
    explicit LogCapture(QStringList categories);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const; // every recorded message, in order
    QStringList messages(QtMsgType type) const;
    // How many recorded messages contain text.
    int count(const QString& text) const;
    QString joined() const; // the messages, one per line
    // Called with each recorded message on the thread that logged it, after
    // it is recorded and outside every lock of the capture: a test acts at
    // the exact point a thread reports something. Empty: nothing.
    void setOnMessage(std::function<void(const QString&)> onMessage);

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    const QStringList m_categories;
    mutable std::mutex m_mutex;
    QList<QPair<QtMsgType, QString>> m_messages;
    std::function<void(const QString&)> m_onMessage; // under m_mutex
};
