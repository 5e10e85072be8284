#include "gui/platform/CrashReporter.h"

#include "gui/startup/AppIdentity.h"

#include "engine/core/InstallationIdHash.h"
#include "engine/core/ReportFileTracing.h"

#include <QJsonDocument>
#include <QLocale>
#include <QSettings>
#include <QSysInfo>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {
std::atomic<CrashReporter*> current{nullptr};
std::mutex reportMutex;
} // namespace

CrashReporter::CrashReporter(const QString& dataDirectory)
    : m_reports(std::make_unique<ReportFileTracing>(dataDirectory))
{
    m_data.insert(QStringLiteral("release"), QStringLiteral("kspc@%1").arg(QLatin1String(AppIdentity::VersionLong)));
    m_data.insert(QStringLiteral("environment"), QStringLiteral("Release"));
    m_data.insert(QStringLiteral("sampleRate"), 1.0);
    m_data.insert(QStringLiteral("endpoint"), QSettings().value(QLatin1String(EndpointSetting)).toString());
    // The raw machine id never leaves the program.
    m_data.insert(QStringLiteral("user"),
                  QJsonObject{{QStringLiteral("id"), InstallationIdHash::hash(QString::fromLatin1(QSysInfo::machineUniqueId()))}});
    setTag(QStringLiteral("syslocale"), QLocale::system().name());
    setTag(QStringLiteral("osArch"), QSysInfo::currentCpuArchitecture());
    current = this;
}

CrashReporter::~CrashReporter()
{
    CrashReporter* self = this;
    current.compare_exchange_strong(self, nullptr);
}

CrashReporter* CrashReporter::instance()
{
    return current.load();
}

void CrashReporter::setTag(const QString& key, const QString& value)
{
    QJsonObject tags = m_data.value(QStringLiteral("tags")).toObject();
    tags.insert(key, value);
    m_data.insert(QStringLiteral("tags"), tags);
}

void CrashReporter::setContext(const QString& name, const QJsonObject& context)
{
    QJsonObject contexts = m_data.value(QStringLiteral("contexts")).toObject();
    contexts.insert(name, context);
    m_data.insert(QStringLiteral("contexts"), contexts);
}

QString CrashReporter::reportsDirectory() const
{
    return m_reports->reportsDirectory();
}

void CrashReporter::writeCrash(const QString& reason)
{
    std::lock_guard<std::mutex> lock(reportMutex);
    m_reports->captureException(QStringLiteral("crash"),
                                reason + QLatin1Char(' ')
                                    + QString::fromUtf8(QJsonDocument(m_data).toJson(QJsonDocument::Compact)));
}

void CrashReporter::captureMessage(const QString& message, const QString& logger)
{
    const QJsonObject event{{QStringLiteral("level"), QStringLiteral("info")},
                            {QStringLiteral("logger"), logger},
                            {QStringLiteral("message"), message}};
    std::lock_guard<std::mutex> lock(reportMutex);
    m_reports->captureMessage(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
}

void CrashReporter::crashNow(const QString& reason)
{
    if (CrashReporter* reporter = current.load())
        reporter->writeCrash(reason);
    std::abort();
}
