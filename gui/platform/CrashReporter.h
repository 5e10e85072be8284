#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

class ReportFileTracing;

// Crash reporting over the report files: the start-up data (release,
// environment, a keyed hash of the machine id, tags, the "tool" context)
// goes into every report, and a crash or a requested report becomes one
// JSON file in the data folder's "reports". Nothing leaves the machine:
// the endpoint (setting "CrashReporting/Endpoint") is only recorded.
// One per process; main thread, except crashNow (any thread).
class CrashReporter
{
public:
    static constexpr const char* EndpointSetting = "CrashReporting/Endpoint";

    explicit CrashReporter(const QString& dataDirectory);
    ~CrashReporter();

    static CrashReporter* instance();

    void setTag(const QString& key, const QString& value);
    void setContext(const QString& name, const QJsonObject& context);
    // The start-up record: release, environment, user id, tags.
    QJsonObject startupData() const { return m_data; }
    QString reportsDirectory() const;

    // One message report of level info under the logger's name; any thread.
    void captureMessage(const QString& message, const QString& logger);

    // Writes a crash report of the reason and ends the process abnormally.
    [[noreturn]] static void crashNow(const QString& reason);

private:
    void writeCrash(const QString& reason);

    QJsonObject m_data;
    std::unique_ptr<ReportFileTracing> m_reports;
};
