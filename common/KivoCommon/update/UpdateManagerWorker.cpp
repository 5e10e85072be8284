#include "KivoCommon/update/UpdateManagerWorker.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/update/HttpsGetter.h"
#include "KivoCommon/update/UpdateDownloader.h"
#include "KivoCommon/update/UpdateFileTarget.h"
#include "KivoCommon/update/UpdateManifest.h"
#include "KivoCommon/update/UpdateSchedule.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

const QString kUpdateUrlKey = QStringLiteral("UpdateUrl");
const QString kUpdateIntervalKey = QStringLiteral("UpdateInterval");
const QString kLastUpdateTimeKey = QStringLiteral("LastUpdateTime");
const QString kLastUpdateVersionKey = QStringLiteral("LastUpdateVersion");

// The manifest address as the log may show it: without user and password.
QString loggableUrl(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

QString describe(const UpdateDownloader::Result& result)
{
    using Outcome = UpdateDownloader::Outcome;
    switch (result.outcome) {
    case Outcome::Verified:
        return QStringLiteral("verified");
    case Outcome::NoTargetFolder:
        return QStringLiteral("no target folder for %1").arg(result.fileName);
    case Outcome::TransferFailed:
        return QStringLiteral("downloading file %1 failed (%2)").arg(result.fileName).arg(result.transferResult);
    case Outcome::Missing:
        return QStringLiteral("downloaded file does not exist");
    case Outcome::HashMismatch:
        return QStringLiteral("download file has unexpected hash");
    case Outcome::RenameFailed:
        return QStringLiteral("could not move %1 into place").arg(result.fileName);
    }
    return QString();
}

// The log's location tag of a failed file, foreground or background run.
int failureTag(UpdateDownloader::Outcome outcome, bool foreground)
{
    using Outcome = UpdateDownloader::Outcome;
    switch (outcome) {
    case Outcome::Missing:
        return foreground ? 378 : 282;
    case Outcome::HashMismatch:
        return foreground ? 393 : 299;
    default:
        return foreground ? 367 : 270;
    }
}

// Whether a and b are (or were) the same object.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

UpdateManagerWorker::UpdateManagerWorker(const KivoCoreAPI& core, QObject* parent)
    : QObject(parent)
    , m_core(core)
{
    qRegisterMetaType<installProgressCallback>("installProgressCallback");
}

UpdateManagerWorker::~UpdateManagerWorker() = default;

bool UpdateManagerWorker::downloadFolderFor(const QString& fileName, QString& folder) const
{
    return UpdateFileTarget(m_core).folderFor(fileName, folder);
}

int UpdateManagerWorker::scheduledDelayMs() const
{
    return m_timer && m_timer->isActive() ? m_scheduledDelay : -1;
}

void UpdateManagerWorker::abandon(const std::shared_ptr<void>& request)
{
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    // Whatever runs held the caller up, or is the request itself.
    m_cancel = true;
    // An expired entry's request has run or was dropped with the queue.
    m_abandoned.erase(std::remove_if(m_abandoned.begin(), m_abandoned.end(),
                                     [](const std::weak_ptr<void>& entry) { return entry.expired(); }),
                      m_abandoned.end());
    if (!sameOwner(m_running, request))
        m_abandoned.push_back(request);
}

void UpdateManagerWorker::stop()
{
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    m_stopped = true;
    m_cancel = true;
}

bool UpdateManagerWorker::beginRequest(const std::shared_ptr<void>& request)
{
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    bool skip = m_stopped;
    if (request) {
        const auto found = std::find_if(m_abandoned.begin(), m_abandoned.end(),
                                        [&request](const std::weak_ptr<void>& entry) { return sameOwner(entry, request); });
        if (found != m_abandoned.end()) {
            m_abandoned.erase(found);
            skip = true;
        }
    }
    m_running = request;
    m_cancel = skip;
    return !skip;
}

void UpdateManagerWorker::endRequest()
{
    const std::lock_guard<std::mutex> lock(m_requestMutex);
    m_running.reset();
}

void UpdateManagerWorker::checkForUpdates(UpdateCheckPromise promise)
{
    const bool run = beginRequest(promise);
    const UpdateCheckResult result = run ? check() : UpdateCheckResult{};
    endRequest();
    if (promise)
        promise->set_value(result);
    else if (result.updatesOffered)
        emit updatesAvailable();
}

UpdateCheckResult UpdateManagerWorker::check()
{
    UpdateCheckResult result;
    QSettings settings;
    const QUrl url(settings.value(kUpdateUrlKey, QString::fromLatin1(kDefaultUpdateUrl)).toString());
    qCDebug(logCore()).noquote() << "UpdateManagerWorker::checkForUpdates" << kivoTag("UpdateManagerWorker", 148)
                                 << QStringLiteral("Checking for updates from ") + loggableUrl(url);

    // The text mode's small size limit bounds the manifest.
    HttpsGetter getter(url);
    getter.setCancelFlag(&m_cancel);
    int status = 0;
    const QString text = getter.getString(status);
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 189) << "curl result" << getter.transferResultText()
                                 << "ssl result" << getter.tlsResult();

    m_offeredUpdates.clear();
    m_backgroundUpdates.clear();
    if (status != 200 || parseError.error != QJsonParseError::NoError) {
        const QString message = QStringLiteral("error retrieving info from TARN, http result =  %1, json parser error = %2")
                                    .arg(status)
                                    .arg(int(parseError.error));
        qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 194) << message;
        qCWarning(logCore()).noquote() << "Error retrieving from TARN" << message;
    } else {
        result.success = true;
        UpdateManifest manifest(updateProgramVersion(), m_core.dataDirectory(), m_core.firmwareDirectories());
        manifest.read(document.object());
        m_offeredUpdates = manifest.offeredUpdates();
        m_backgroundUpdates = manifest.backgroundUpdates();
        result.updatesOffered = manifest.updatesOffered();
        if (manifest.updateInterval() != 0)
            settings.setValue(kUpdateIntervalKey, manifest.updateInterval());
        // Before any caller gets its answer, so a manual check sees them in place.
        if (downloadUpdatesInBackground())
            emit loadNewFilesInBackground();
    }

    settings.setValue(kLastUpdateTimeKey, QDateTime::currentSecsSinceEpoch());
    settings.sync();
    scheduleAutoUpdateCheck();
    qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 214) << "updates available"
                                 << m_offeredUpdates.size();
    return result;
}

void UpdateManagerWorker::downloadUpdates(UpdateDownloadPromise promise, installProgressCallback progress)
{
    const bool run = beginRequest(promise);
    const bool success = run && downloadOffered(progress);
    endRequest();
    if (promise)
        promise->set_value(UpdateDownloadResult{success});
}

bool UpdateManagerWorker::downloadOffered(const installProgressCallback& progress)
{
    qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 324) << m_backgroundUpdates.size()
                                 << "updates available";
    const UpdateDownloader downloader(m_core, &m_cancel);
    const int count = m_offeredUpdates.size();
    int verified = 0;
    for (int i = 0; i < count; ++i) {
        const UpdateEntry& entry = m_offeredUpdates.at(i);
        const QString name = UpdateFileTarget::fileNameFromUrl(entry.url);
        qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 335) << "attempting to download " + name;
        UpdateDownloader::Progress fileProgress;
        if (progress) {
            fileProgress = [&progress, name, i, count](qint64 total, qint64 received) {
                if (total > 0)
                    progress(name, int(received * 100 / total), i + 1, count);
            };
        }
        const UpdateDownloader::Result result = downloader.fetch(entry, fileProgress);
        switch (result.outcome) {
        case UpdateDownloader::Outcome::Verified:
            ++verified;
            // An installer replaces any restart; a new file only asks for one.
            if (result.path.endsWith(QLatin1String(".msi")))
                setExecuteOnExit(result.path, true);
            else
                executeSelfOnExit(false);
            break;
        case UpdateDownloader::Outcome::NoTargetFolder:
            qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 352) << describe(result);
            break;
        default:
            qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", failureTag(result.outcome, true))
                                         << describe(result);
            return false;
        }
    }
    // Nothing fetched is no success, even when nothing failed.
    return verified > 0;
}

bool UpdateManagerWorker::downloadUpdatesInBackground()
{
    qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 238) << m_backgroundUpdates.size()
                                 << "updates available";
    const UpdateDownloader downloader(m_core, &m_cancel);
    bool any = false;
    for (const UpdateEntry& entry : qAsConst(m_backgroundUpdates)) {
        if (m_cancel)
            break;
        qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 247)
                                     << "attempting to download " + UpdateFileTarget::fileNameFromUrl(entry.url);
        const UpdateDownloader::Result result = downloader.fetch(entry);
        if (result.outcome == UpdateDownloader::Outcome::Verified)
            any = true;
        else
            qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", failureTag(result.outcome, false))
                                         << describe(result);
    }
    return any;
}

void UpdateManagerWorker::scheduleAutoUpdateCheck()
{
    if (!m_timer) {
        // A child, so it dies with the worker on the worker's thread.
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] { checkForUpdates(nullptr); });
    }
    QSettings settings;
    settings.sync();
    const uint interval = settings.value(kUpdateIntervalKey, 0u).toUInt();
    const qint64 last = settings.value(kLastUpdateTimeKey, 0).toLongLong();
    const QString previous = settings.value(kLastUpdateVersionKey).toString();
    const QString current = versionListToString(updateProgramVersion(), 4);
    settings.setValue(kLastUpdateVersionKey, current);
    if (previous == current)
        qCDebug(logCore()).noquote() << kivoTag("UpdateManagerWorker", 467) << "Already checked for updates";
    m_scheduledDelay = UpdateSchedule::delayMs(interval, last, previous, current, QDateTime::currentMSecsSinceEpoch());
    m_timer->start(m_scheduledDelay);
}
