#pragma once

#include "KivoCommon/update/UpdateTypes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class KivoCoreAPI;
class QTimer;
class UpdateDownloader;

// The update check and the downloads, on the thread
// "thread_UpdateManagerWorker" (UpdateManager makes and owns it).
//
// A check fetches the manifest ("UpdateUrl"), decides what is new
// (UpdateManifest), fetches the background files (firmware, OEM database) at
// once, stores "LastUpdateTime" and re-arms the automatic check. The offered
// files of the last check are fetched by downloadUpdates. Every download goes
// through UpdateDownloader (verify, then rename).
//
// Thread affinity: everything here runs on the worker thread; other threads
// reach it only through queued calls carrying a promise (UpdateManager), and
// abandon and stop, which any thread may call.
class UpdateManagerWorker : public QObject
{
    Q_OBJECT

public:
    explicit UpdateManagerWorker(const KivoCoreAPI& core, QObject* parent = nullptr);
    ~UpdateManagerWorker() override;

    // The folder for a downloaded file by its name; false when it has none.
    bool downloadFolderFor(const QString& fileName, QString& folder) const;
    // Fetches the background list; true when at least one file was verified.
    bool downloadUpdatesInBackground();

    const QList<UpdateEntry>& offeredUpdates() const { return m_offeredUpdates; }
    // Replaces the offered list of the last check, for a download without
    // one (the tool; tests). Worker thread only, like the lists themselves.
    void setOfferedUpdates(const QList<UpdateEntry>& entries) { m_offeredUpdates = entries; }
    const QList<UpdateEntry>& backgroundUpdates() const { return m_backgroundUpdates; }
    // Milliseconds until the armed automatic check; -1 when none is armed.
    int scheduledDelayMs() const;

    // The caller of request (the promise it passed) waits no more: the
    // running check or download stops (its transfer within about a second),
    // and request is skipped if it has not started. Any thread.
    void abandon(const std::shared_ptr<void>& request);
    // Stops the running request and skips every later one. Any thread.
    void stop();

    static constexpr const char* kDefaultUpdateUrl = "https://update.invalid/KIVO/latest.json";

public slots:
    // Without a promise (automatic check) updatesAvailable tells of offers.
    void checkForUpdates(UpdateCheckPromise promise);
    void downloadUpdates(UpdateDownloadPromise promise, installProgressCallback progress);
    void scheduleAutoUpdateCheck();

signals:
    void updatesAvailable();
    void loadNewFilesInBackground();

private:
    // At the start of a request (null for an automatic check): false when it
    // is to be skipped, because the worker is stopped or the caller gave up.
    bool beginRequest(const std::shared_ptr<void>& request);
    void endRequest();
    UpdateCheckResult check();
    bool downloadOffered(const installProgressCallback& progress);

    const KivoCoreAPI& m_core;
    QList<UpdateEntry> m_offeredUpdates;
    QList<UpdateEntry> m_backgroundUpdates;
    QTimer* m_timer = nullptr;
    int m_scheduledDelay = -1;
    // Read by the transfers; written under m_requestMutex, so that a stop
    // is never lost to the reset at the start of a request.
    std::atomic<bool> m_cancel{false};
    std::mutex m_requestMutex;
    bool m_stopped = false;
    std::weak_ptr<void> m_running;
    // Weak, so a request's identity outlives it without keeping it alive.
    std::vector<std::weak_ptr<void>> m_abandoned;
};
