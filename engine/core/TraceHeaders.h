#pragma once

#include <QVariantMap>

// The trace context a task hands to the operations it starts, so that their
// transactions join its trace: one string entry per header.
using TraceHeaders = QVariantMap;

// The header that carries "<trace id>-<span id>".
constexpr const char* kTraceParentHeader = "kivo-trace";
