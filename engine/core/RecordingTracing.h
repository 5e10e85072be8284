#pragma once

#include "engine/core/RecordedSpan.h"
#include "engine/core/Tracing.h"

#include <vector>

// Tracing kept in memory: every transaction (RecordedSpan) and every event,
// in order. For tests and the tool. Engine thread only.
class RecordingTracing : public Tracing
{
public:
    struct Event
    {
        enum Kind { Exception, Message } kind;
        QString type; // Exception only
        QString value;
    };

    std::shared_ptr<TraceSpan> startTransaction(const QString& name, const QString& operation,
                                                const QString& traceParent) override;
    void captureException(const QString& type, const QString& value) override;
    void captureMessage(const QString& text) override;

    const std::vector<std::shared_ptr<RecordedSpan>>& transactions() const { return m_transactions; }
    const std::vector<Event>& events() const { return m_events; }

private:
    std::vector<std::shared_ptr<RecordedSpan>> m_transactions;
    std::vector<Event> m_events;
};
