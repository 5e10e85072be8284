#pragma once

#include "KivoCommon/update/UpdateTypes.h"

#include <QObject>
#include <QThread>

#include <chrono>

class KivoCoreAPI;
class UpdateManagerWorker;

// The engine's handle on the update worker: owns the thread
// "thread_UpdateManagerWorker" and the UpdateManagerWorker living there.
// Construction arms the automatic check.
//
// checkForUpdates and downloadUpdates post the work to the worker and block
// the caller until it answers, so checks and downloads run one after another,
// automatic and manual alike. Never call them on the worker thread. A wait is
// bounded: past its limit the call answers failure and the worker drops the
// work (the transfer stops, a request still queued is skipped).
//
// Thread affinity: made and destroyed on the engine thread; the destructor
// stops the worker's transfer and waits until the thread has finished.
class UpdateManager : public QObject
{
    Q_OBJECT

public:
    explicit UpdateManager(const KivoCoreAPI& core, QObject* parent = nullptr);
    ~UpdateManager() override;

    QThread* workerThread() { return &m_thread; }
    UpdateManagerWorker* worker() const { return m_worker; }

    // Both waits' limit at once (tests).
    void setWaitLimit(std::chrono::milliseconds limit) { m_checkWaitLimit = m_downloadWaitLimit = limit; }

    // A check fetches the manifest and the background files; a download the
    // offered ones, an installer among them, at a slow link's pace.
    static constexpr std::chrono::minutes kCheckWaitLimit{60};
    static constexpr std::chrono::minutes kDownloadWaitLimit{240};
    static constexpr const char* kThreadName = "thread_UpdateManagerWorker";

public slots:
    UpdateCheckResult checkForUpdates();
    bool downloadUpdates(installProgressCallback progress);

signals:
    void updatesAvailable();
    void loadNewFilesInBackground();
    void beginCheckForUpdates(UpdateCheckPromise promise);
    void beginDownloadUpdates(UpdateDownloadPromise promise, installProgressCallback progress);
    void beginScheduleAutoUpdates();

private:
    // The answer, or (past the limit) a default one after dropping the work.
    template<typename Result>
    Result waitFor(const std::shared_ptr<std::promise<Result>>& promise, std::future<Result>& answer,
                   std::chrono::milliseconds limit, const char* what);

    QThread m_thread;
    UpdateManagerWorker* m_worker = nullptr;
    std::chrono::milliseconds m_checkWaitLimit = kCheckWaitLimit;
    std::chrono::milliseconds m_downloadWaitLimit = kDownloadWaitLimit;
};
