#pragma once

#include "engine/core/EngineClient.h"
#include "engine/core/QueueItem.h"
#include "engine/core/TaskTypes.h"

#include "KivoCommon/CommonDefs.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Kivo {
class System;
} // namespace Kivo

// The engine as the bridge sees it, for the bridge's tests: the engine's
// signals (emitted by the test, on any thread), a recording enqueue, and
// documents the test puts in. Any thread.
class FakeKivoEngine : public QObject, public EngineClient
{
    Q_OBJECT

public:
    void enqueue(QueueItem item, bool unique = false) override;
    void unsetCliMode() override { ++unsetCliModeCalls; }
    std::vector<std::shared_ptr<Kivo::System>> documents() const override;
    std::shared_ptr<Kivo::System> getSystem(uint handle) const override;
    QObject* engineObject() override { return this; }

    // The items enqueued so far, taken out.
    std::vector<QueueItem> takeItems();
    std::vector<bool> uniqueFlags() const;
    // A document of that handle; a path makes it a file document.
    void addDocument(uint handle, const QString& path);
    // A document under the system's own handle (the one the bridge's
    // queries compare), returned; a path makes it a file document.
    uint addSystem(const QString& path);

    int unsetCliModeCalls = 0;

public slots:
    // Counted when the bridge calls it directly.
    void interruptChairTuning() { ++interruptCalls; }

public:
    int interruptCalls = 0;

    // Live diagnostics: the offered streams are those of ldOffered that the
    // screen asks for; starts and stops are recorded in order ("stop",
    // "start 1:3 1:4" as address:stream) and run ldWait inside them, where a
    // test puts a local event loop as the engine's waits have.
    std::vector<KivoComms::LDStartSessionEntry> availableStreamsForLDScreen(
        std::map<LD_Dictionary, StreamInfo> streams) override;
    bool setupLDSession(std::vector<KivoComms::LDStartSessionEntry> toStream) override;
    bool stopLDSession() override;
    std::vector<KivoComms::LDStartSessionEntry> ldOffered;
    QStringList ldCalls;
    std::function<void()> ldWait;
    int ldWaitDepth = 0;
    int ldDeepestWait = 0;

signals:
    void question(QString title, QString message, QStringList options, uint default_option,
                  std::function<void(int)> setResult, CommonDefs::DialogType type);
    void notification(CommonDefs::DialogType type, QString title, QString message, std::function<void()> acknowledge);
    void saveFileNameRequest(std::function<void(QString)> setFilename);
    void taskStarted(TaskType type);
    void taskFinished(bool success, QVariant data, int errorCode, QString errorString, QVariant errorData,
                      QString taskName);
    void progressStart(QString title, int pbtype);
    void progressFinish();
    void progressUpdate(int progress, int subprogress, QString title);
    void multipleProgressStart();
    void multipleProgressFinish();
    void multipleProgressStepCountChanged(int count);
    void enqueuedButBusy();
    void startSequence();
    void stopSequence();
    void readyForApplicationClose(int result);
    void updatesAvailable();
    void documentOpened(uint handle);
    void documentClosed(uint handle);
    void documentRead(uint handle);
    void usingNewParameterSet();
    void parameterUpdated();
    void transactionsExecuted();
    void connectionStateChanged();
    void channelAdded(uint uidToSelect);
    void benchmarkResultReady(double sum, double mean);
    void newLDValues(std::vector<KivoComms::LDValue> data, double timestamp);

private:
    mutable std::mutex m_mutex;
    std::vector<QueueItem> m_items;
    std::vector<bool> m_unique;
    std::map<uint, std::shared_ptr<Kivo::System>> m_documents;
};
