/*
 * Keeps one span of a trace in memory and builds the tree below it. Children share the trace id
 * and name this span's id as their parent.
 */
#include "engine/core/RecordedSpan.h"

#include <QRandomGenerator>

RecordedSpan::RecordedSpan(QString name, QString operation, QString traceId, QString parentSpanId, FinishHook hook)
    : m_name(std::move(name))
    , m_operation(std::move(operation))
    , m_traceId(std::move(traceId))
    , m_spanId(newId(8))
    , m_parentSpanId(std::move(parentSpanId))
    , m_hook(std::move(hook))
{
}

QString RecordedSpan::newId(int bytes)
{
    QByteArray id(bytes, Qt::Uninitialized);
    for (char& byte : id)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    // Hex doubles the length: 8 bytes give 16 characters.
    return QString::fromLatin1(id.toHex());
}

std::shared_ptr<TraceSpan> RecordedSpan::startChild(const QString& operation, const QString& description)
{
    // The child gets no hook, so its finish only sets the flag.
    auto child = std::make_shared<RecordedSpan>(description, operation, m_traceId, m_spanId);
    m_children.push_back(child);
    return child;
}

void RecordedSpan::setTag(const QString& key, const QString& value)
{
    m_tags.insert(key, value);
}

void RecordedSpan::setStatus(Status status)
{
    m_status = status;
}

TraceHeaders RecordedSpan::headers() const
{
    return {{QLatin1String(kTraceParentHeader), m_traceId + QLatin1Char('-') + m_spanId}};
}

void RecordedSpan::finish()
{
    if (m_finished)
        return;
    // Set before the hook runs, so the hook sees a finished span.
    m_finished = true;
    if (m_hook)
        m_hook(*this);
}
