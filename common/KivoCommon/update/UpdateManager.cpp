#include "KivoCommon/update/UpdateManager.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/update/UpdateManagerWorker.h"

UpdateManager::UpdateManager(const KivoCoreAPI& core, QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<UpdateCheckPromise>("std::shared_ptr<std::promise<UpdateCheckResult>>");
    qRegisterMetaType<UpdateDownloadPromise>("std::shared_ptr<std::promise<UpdateDownloadResult>>");
    qRegisterMetaType<UpdateCheckPromise>("UpdateCheckPromise");
    qRegisterMetaType<UpdateDownloadPromise>("UpdateDownloadPromise");
    qRegisterMetaType<installProgressCallback>("installProgressCallback");

    m_worker = new UpdateManagerWorker(core);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QString::fromLatin1(kThreadName));

    connect(this, &UpdateManager::beginCheckForUpdates, m_worker, &UpdateManagerWorker::checkForUpdates);
    connect(this, &UpdateManager::beginDownloadUpdates, m_worker, &UpdateManagerWorker::downloadUpdates);
    connect(this, &UpdateManager::beginScheduleAutoUpdates, m_worker, &UpdateManagerWorker::scheduleAutoUpdateCheck);
    connect(m_worker, &UpdateManagerWorker::updatesAvailable, this, &UpdateManager::updatesAvailable);
    connect(m_worker, &UpdateManagerWorker::loadNewFilesInBackground, this, &UpdateManager::loadNewFilesInBackground);

    m_thread.start(QThread::InheritPriority);
    emit beginScheduleAutoUpdates();
}

UpdateManager::~UpdateManager()
{
    // The transfer stops within about a second, so this wait is short.
    m_worker->stop();
    m_thread.quit();
    m_thread.wait();
}

template<typename Result>
Result UpdateManager::waitFor(const std::shared_ptr<std::promise<Result>>& promise, std::future<Result>& answer,
                              std::chrono::milliseconds limit, const char* what)
{
    if (answer.wait_for(limit) == std::future_status::ready)
        return answer.get();
    qCWarning(logCore()).noquote() << "UpdateManager:" << what << "gave no answer within"
                                   << std::chrono::duration_cast<std::chrono::seconds>(limit).count()
                                   << "s; dropped";
    m_worker->abandon(promise);
    return Result{};
}

UpdateCheckResult UpdateManager::checkForUpdates()
{
    auto promise = std::make_shared<std::promise<UpdateCheckResult>>();
    std::future<UpdateCheckResult> answer = promise->get_future();
    emit beginCheckForUpdates(promise);
    return waitFor(promise, answer, m_checkWaitLimit, "the update check");
}

bool UpdateManager::downloadUpdates(installProgressCallback progress)
{
    auto promise = std::make_shared<std::promise<UpdateDownloadResult>>();
    std::future<UpdateDownloadResult> answer = promise->get_future();
    emit beginDownloadUpdates(promise, progress);
    return waitFor(promise, answer, m_downloadWaitLimit, "the update download").success;
}
