#pragma once

#include "engine/core/TraceHeaders.h"

#include <QString>

#include <memory>

// A transaction or one of its child spans of the tracing facade. Tags take
// file names only, never paths, and identifiers only as keyed hashes: use
// setFileTag and setIdTag for such values. Engine thread only.
class TraceSpan
{
public:
    enum class Status { Ok, InternalError };

    virtual ~TraceSpan() = default;

    virtual std::shared_ptr<TraceSpan> startChild(const QString& operation, const QString& description) = 0;
    virtual void setTag(const QString& key, const QString& value) = 0;
    virtual void setStatus(Status status) = 0;
    // The headers that continue this span's trace.
    virtual TraceHeaders headers() const = 0;
    // Ends the span; later calls change nothing.
    virtual void finish() = 0;

    // The file name of path.
    void setFileTag(const QString& key, const QString& path);
    // The installation's keyed hash of id (InstallationIdHash).
    void setIdTag(const QString& key, const QString& id);
};
