#pragma once

#include "engine/core/TraceHeaders.h"
#include "engine/core/TraceSpan.h"

#include <QString>

#include <memory>

// The program's crash-reporting and tracing facade: transactions with child
// spans, tags and a status, and events for failures without a transaction.
// Implementations: NullTracing (nothing), ReportFileTracing (JSON files in
// the data folder), RecordingTracing (in memory, for tests and the tool).
// Engine thread only unless an implementation says otherwise.
class Tracing
{
public:
    virtual ~Tracing() = default;

    // A new transaction; traceParent continues that trace ("<trace>-<span>"),
    // empty starts a new one. Null when the implementation keeps none.
    virtual std::shared_ptr<TraceSpan> startTransaction(const QString& name, const QString& operation,
                                                        const QString& traceParent) = 0;
    // An event carrying one exception of that type and value.
    virtual void captureException(const QString& type, const QString& value) = 0;
    virtual void captureMessage(const QString& text) = 0;

    // startTransaction continuing the trace of headers (none: a new trace).
    std::shared_ptr<TraceSpan> startTransactionFromHeaders(const QString& name, const QString& operation,
                                                           const TraceHeaders& headers);
};
