#pragma once

#include "engine/core/Tracing.h"

// Tracing that keeps and sends nothing: transactions are null.
class NullTracing : public Tracing
{
public:
    std::shared_ptr<TraceSpan> startTransaction(const QString&, const QString&, const QString&) override
    {
        return nullptr;
    }
    void captureException(const QString&, const QString&) override {}
    void captureMessage(const QString&) override {}
};
