/*
 * Starts a transaction from a header map; a missing entry reads as empty and starts a new trace.
 */
#include "engine/core/Tracing.h"

std::shared_ptr<TraceSpan> Tracing::startTransactionFromHeaders(const QString& name, const QString& operation,
                                                                const TraceHeaders& headers)
{
    return startTransaction(name, operation, headers.value(QLatin1String(kTraceParentHeader)).toString());
}
