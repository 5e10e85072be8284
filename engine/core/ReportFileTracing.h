#pragma once

#include "engine/core/RecordedSpan.h"
#include "engine/core/Tracing.h"

#include <QString>

// The default tracing: nothing leaves the machine. Each failure event, and
// each transaction that finishes with an internal error, becomes one JSON
// file in the folder "reports" of the data folder, named by time and a
// counter. Reports hold what the operations tagged (file names only, ids
// hashed: TraceSpan) and never a full path. Engine thread only.
class ReportFileTracing : public Tracing
{
public:
    explicit ReportFileTracing(QString dataDirectory);

    std::shared_ptr<TraceSpan> startTransaction(const QString& name, const QString& operation,
                                                const QString& traceParent) override;
    void captureException(const QString& type, const QString& value) override;
    void captureMessage(const QString& text) override;

    QString reportsDirectory() const { return m_reports; }

private:
    void writeReport(const QVariantMap& report);

    QString m_reports;
    int m_counter = 0;
};
