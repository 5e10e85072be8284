/*
 * Writes failures to disk as JSON reports. Exceptions and messages are written at once, while a
 * transaction is written from its finish hook, and only when its status is then an internal error.
 * All of them pass through writeReport, which adds the time and picks the file name.
 */
#include "engine/core/ReportFileTracing.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/OwnFiles.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Calls itself for the children, so the whole tree lands in one report, including children that
// ended well.
QVariantMap spanReport(const RecordedSpan& span)
{
    QVariantMap tags;
    for (auto it = span.tags().cbegin(); it != span.tags().cend(); ++it)
        tags.insert(it.key(), it.value());
    QVariantList children;
    for (const auto& child : span.children())
        children << spanReport(*child);
    return {{QStringLiteral("name"), span.name()},
            {QStringLiteral("operation"), span.operation()},
            {QStringLiteral("trace"), span.traceId()},
            {QStringLiteral("status"), span.status() == TraceSpan::Status::InternalError
                                           ? QStringLiteral("internal_error")
                                           : QStringLiteral("ok")},
            {QStringLiteral("tags"), tags},
            {QStringLiteral("children"), children}};
}

} // namespace

ReportFileTracing::ReportFileTracing(QString dataDirectory)
    : m_reports(QDir(dataDirectory).filePath(QStringLiteral("reports")))
{
}

std::shared_ptr<TraceSpan> ReportFileTracing::startTransaction(const QString& name, const QString& operation,
                                                               const QString& traceParent)
{
    const QStringList parent = traceParent.split(QLatin1Char('-'));
    const bool continues = parent.size() == 2 && !parent.at(0).isEmpty();
    // No pointer is kept here: the transaction lives as long as its holders do, and one that is
    // never finished leaves no report. The hook captures this object, which must therefore still
    // exist when finish is called.
    return std::make_shared<RecordedSpan>(
        name, operation, continues ? parent.at(0) : RecordedSpan::newId(16), continues ? parent.at(1) : QString(),
        [this](const RecordedSpan& span) {
            if (span.status() == TraceSpan::Status::InternalError)
                writeReport({{QStringLiteral("kind"), QStringLiteral("transaction")},
                             {QStringLiteral("transaction"), spanReport(span)}});
        });
}

void ReportFileTracing::captureException(const QString& type, const QString& value)
{
    writeReport({{QStringLiteral("kind"), QStringLiteral("exception")},
                 {QStringLiteral("type"), type},
                 {QStringLiteral("value"), value}});
}

void ReportFileTracing::captureMessage(const QString& text)
{
    writeReport({{QStringLiteral("kind"), QStringLiteral("message")}, {QStringLiteral("value"), text}});
}

void ReportFileTracing::writeReport(const QVariantMap& report)
{
    if (!OwnFiles::makeFolder(m_reports)) {
        qCWarning(logEngine()).noquote() << kivoTag("ReportFileTracing::writeReport", 71)
                                         << "cannot make the reports folder";
        return;
    }
    QVariantMap content = report;
    // Read once, so the time inside the report and the one in its name agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    content.insert(QStringLiteral("time"), now.toString(Qt::ISODateWithMs));
    // The counter keeps reports of the same millisecond apart; it is padded to four digits, so 7
    // becomes "0007".
    const QString name = QStringLiteral("report-%1-%2.json")
                             .arg(now.toString(QStringLiteral("yyyyMMdd-hhmmsszzz")))
                             .arg(++m_counter, 4, 10, QLatin1Char('0'));
    QSaveFile file(QDir(m_reports).filePath(name));
    // The steps run in this order and stop at the first failure. makePrivate comes before the
    // content is written, and QSaveFile puts the file under its final name only at commit, so a
    // failed write leaves no partial report there.
    if (!file.open(QIODevice::WriteOnly) || !OwnFiles::makePrivate(file)
        || file.write(QJsonDocument(QJsonObject::fromVariantMap(content)).toJson()) < 0 || !file.commit())
        qCWarning(logEngine()).noquote() << kivoTag("ReportFileTracing::writeReport", 83) << "cannot write" << name;
}
