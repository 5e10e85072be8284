#pragma once

#include "engine/core/TraceSpan.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A span kept in memory with everything it was told: its name (a
// transaction's name, a child's description), operation, trace and span ids,
// tags, status, children and whether it finished. A transaction may be
// given a hook that sees it when it finishes. Engine thread only.
class RecordedSpan : public TraceSpan, public std::enable_shared_from_this<RecordedSpan>
{
public:
    using FinishHook = std::function<void(const RecordedSpan&)>;

    RecordedSpan(QString name, QString operation, QString traceId, QString parentSpanId, FinishHook hook = {});

    std::shared_ptr<TraceSpan> startChild(const QString& operation, const QString& description) override;
    void setTag(const QString& key, const QString& value) override;
    void setStatus(Status status) override;
    TraceHeaders headers() const override;
    void finish() override;

    const QString& name() const { return m_name; }
    const QString& operation() const { return m_operation; }
    const QString& traceId() const { return m_traceId; }
    const QString& spanId() const { return m_spanId; }
    const QString& parentSpanId() const { return m_parentSpanId; }
    const QMap<QString, QString>& tags() const { return m_tags; }
    Status status() const { return m_status; }
    bool finished() const { return m_finished; }
    const std::vector<std::shared_ptr<RecordedSpan>>& children() const { return m_children; }

    // 16 random bytes as hex (a trace id), or 8 (a span id).
    static QString newId(int bytes);

private:
    QString m_name;
    QString m_operation;
    QString m_traceId;
    QString m_spanId;
    QString m_parentSpanId;
    FinishHook m_hook;
    QMap<QString, QString> m_tags;
    Status m_status = Status::Ok;
    bool m_finished = false;
    std::vector<std::shared_ptr<RecordedSpan>> m_children;
};
