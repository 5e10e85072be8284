#pragma once

// Helpers of the system-model tests: a translator with placeholder texts,
// the access level for a test's length, and nodes made of plain records.
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/system/Node.h"

#include <QHash>
#include <QString>
#include <QThread>
#include <QTranslator>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace KivoTest {

// Installed while it exists: each id of the table has a text with the
// placeholders the program fills ("%1 -> %2", "%n day(s) %1", ...).
class PlaceholderTranslator : public QTranslator
{
public:
    PlaceholderTranslator();
    ~PlaceholderTranslator() override;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    QHash<QString, QString> m_texts;
};

// The access key's level for the test's length.
class AccessLevelScope
{
public:
    explicit AccessLevelScope(int level);
    ~AccessLevelScope();
};

// A stand-in for the engine thread: a thread with a task queue of its own
// (standard primitives, so ThreadSanitizer sees every hand-over). Objects its
// tasks create live there; its signals reach GUI-thread receivers queued.
class EngineThread
{
public:
    EngineThread();
    ~EngineThread();
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    // Runs the task there and waits for it.
    void run(const std::function<void()>& task);
    // Runs the task there without waiting.
    void post(std::function<void()> task);
    // For objects made elsewhere that are to live there (moveToThread).
    QThread* thread() const { return m_qthread; }

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stop = false;
    QThread* m_qthread = nullptr;
    std::thread m_thread;
};

// Processes the calling thread's events until the condition holds; false
// when it still does not after the timeout.
bool processEventsUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20));

Kivo::AppSlot appSlot(uint8_t slot, uint16_t applicationId, std::vector<int> version);
Kivo::NodeIdentity identity(uint8_t nodeId, uint32_t serial, uint8_t month = 0, uint8_t year = 0);
std::shared_ptr<const Kivo::AppVersions> versions(uint16_t variant, std::vector<Kivo::AppSlot> applications,
                                                  uint8_t running = 2);
std::shared_ptr<Kivo::Node> node(uint8_t nodeId, uint32_t serial, uint16_t variant = 60,
                                 std::vector<Kivo::AppSlot> applications = {});

} // namespace KivoTest
