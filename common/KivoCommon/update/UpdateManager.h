#pragma once

#include "KivoCommon/update/UpdateTypes.h"

#include <QObject>
#include <QThread>

class KivoCoreAPI;
class UpdateManagerWorker;

// The engine's handle on the update worker: owns the thread
// "thread_UpdateManagerWorker" and the UpdateManagerWorker living there.
// Construction arms the automatic check.
//
// checkForUpdates and downloadUpdates post the work to the worker and block
// the caller until it answers, so checks and downloads run one after another,
// automatic and manual alike. Never call them on the worker thread.
//
// Thread affinity: made and destroyed on the engine thread; the destructor
// waits until a running check or download has finished.
class UpdateManager : public QObject
{
    Q_OBJECT

public:
    explicit UpdateManager(const KivoCoreAPI& core, QObject* parent = nullptr);
    ~UpdateManager() override;

    QThread* workerThread() { return &m_thread; }
    UpdateManagerWorker* worker() const { return m_worker; }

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
    QThread m_thread;
    UpdateManagerWorker* m_worker = nullptr;
};
