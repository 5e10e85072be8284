/*
 * Stores transactions and failure events in memory in the order they arrive.
 */
#include "engine/core/RecordingTracing.h"

std::shared_ptr<TraceSpan> RecordingTracing::startTransaction(const QString& name, const QString& operation,
                                                              const QString& traceParent)
{
    const QStringList parent = traceParent.split(QLatin1Char('-'));
    // "ab-cd" continues trace "ab" under parent "cd"; an empty string, "-cd" or "a-b-c" starts a
    // new trace without a parent.
    const bool continues = parent.size() == 2 && !parent.at(0).isEmpty();
    auto transaction = std::make_shared<RecordedSpan>(name, operation,
                                                      continues ? parent.at(0) : RecordedSpan::newId(16),
                                                      continues ? parent.at(1) : QString());
    // This shared pointer keeps the transaction readable after the caller drops its own.
    m_transactions.push_back(transaction);
    return transaction;
}

void RecordingTracing::captureException(const QString& type, const QString& value)
{
    m_events.push_back({Event::Exception, type, value});
}

void RecordingTracing::captureMessage(const QString& text)
{
    m_events.push_back({Event::Message, QString(), text});
}
