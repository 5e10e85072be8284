#pragma once

#include <QString>
#include <QVariant>

#include <exception>

class KivoEngine;

// An engine operation's failure: an EngineError::Type code (never None: a 0
// becomes Unknown), a message for the user and the data its text needs.
// Thrown by operations; the task loop and every catch block store it back
// into the engine's task error state with saveTo.
class EngineException : public std::exception
{
public:
    EngineException(int code, const QString& message = QString(), const QVariant& data = QVariant());
    // From the engine's task error state; a task that failed without a code
    // throws Unknown. A null engine stops the program.
    explicit EngineException(const KivoEngine* engine);

    int code() const { return m_code; }
    const QString& message() const { return m_message; }
    const QVariant& data() const { return m_data; }

    // The reverse: marks the engine's task failed with this code, message
    // and data. A null engine stops the program.
    void saveTo(KivoEngine* engine) const;

private:
    int m_code;
    QString m_message;
    QVariant m_data;
};
