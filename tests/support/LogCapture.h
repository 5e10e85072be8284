#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the messages of one logging category while it exists (they are
// not printed). One at a time; install it on the thread that logs.
class LogCapture
{
public:
    explicit LogCapture(const char* category = "log.kivo_common");
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const;           // every message of the category
    QStringList messages(QtMsgType type) const;

private:
    QtMessageHandler m_previous;
};
