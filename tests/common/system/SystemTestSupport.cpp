/*
 * Puts system-model tests into a known state: texts and access level are set in constructors and
 * taken back in destructors, and plain records are combined from app slots and identities into
 * nodes. Work for a second thread goes through a queue guarded by one mutex, which a worker
 * empties in posting order; a caller either waits for its task or goes on at once. Signals queued
 * back to the calling thread arrive only while it processes events, which the polling helper does
 * until a condition holds.
 */
#include "tests/common/system/SystemTestSupport.h"

#include "KivoCommon/AccessLevels.h"

#include <QCoreApplication>

namespace KivoTest {

PlaceholderTranslator::PlaceholderTranslator()
{
    m_texts = {
        {QStringLiteral("KivoCommon.firmware_update.firmware.label"), QStringLiteral("FW ")},
        {QStringLiteral("KivoCommon.firmware_update.gui.label"), QStringLiteral("GUI ")},
        {QStringLiteral("KivoCommon.firmware_update.asset.label"), QStringLiteral("Asset ")},
        {QStringLiteral("KivoCommon.firmware_update.upgrade_arrow"), QStringLiteral("%1 -> %2")},
        {QStringLiteral("KivoCommon.firmware_update.version_missing"), QStringLiteral("missing")},
        {QStringLiteral("KivoCommon.timedelta"), QStringLiteral("%n day(s) %1")},
        {QStringLiteral("KivoCommon.timedelta.clock_reset"), QStringLiteral("reset %n day(s) %1")},
        {QStringLiteral("gui.screens.chair_log.lost_time"), QStringLiteral("Lost time")},
        {QStringLiteral("KivoCommon.statistics.battery.no_charge_since_reset"), QStringLiteral("No charge")},
    };
    QCoreApplication::installTranslator(this);
}

PlaceholderTranslator::~PlaceholderTranslator()
{
    QCoreApplication::removeTranslator(this);
}

QString PlaceholderTranslator::translate(const char*, const char* sourceText, const char*, int) const
{
    // An id outside the table yields a null string, which Qt takes as not translated here. The
    // count is ignored, so one text serves singular and plural; Qt itself replaces %n.
    return m_texts.value(QString::fromLatin1(sourceText));
}

AccessLevelScope::AccessLevelScope(int level)
{
    AccessLevels::instance()->setKeyAccessLevel(level);
}

AccessLevelScope::~AccessLevelScope()
{
    AccessLevels::instance()->clearKeyAccessLevel();
}

Kivo::AppSlot appSlot(uint8_t slot, uint16_t applicationId, std::vector<int> version)
{
    // Short versions are padded and long ones cut: {1, 2} becomes 1.2.0.0.
    version.resize(4, 0);
    Kivo::AppSlot record;
    record.slot = slot;
    record.applicationId = applicationId;
    record.major = uint8_t(version[0]);
    record.minor = uint8_t(version[1]);
    record.revision = uint16_t(version[2]);
    record.build = uint16_t(version[3]);
    return record;
}

Kivo::NodeIdentity identity(uint8_t nodeId, uint32_t serial, uint8_t month, uint8_t year)
{
    Kivo::NodeIdentity id;
    id.nodeId = nodeId;
    id.serial = serial;
    id.manufactureMonth = month;
    id.manufactureYear = year;
    return id;
}

std::shared_ptr<const Kivo::AppVersions> versions(uint16_t variant, std::vector<Kivo::AppSlot> applications,
                                                  uint8_t running)
{
    auto record = std::make_shared<Kivo::AppVersions>();
    record->hardwareVariant = variant;
    record->description = QStringLiteral("Test module");
    record->applications = std::move(applications);
    // Counted from the record, since the parameter has been moved from.
    record->appSlotsUsed = uint8_t(record->applications.size());
    record->currentRunningApp = running;
    return record;
}

std::shared_ptr<Kivo::Node> node(uint8_t nodeId, uint32_t serial, uint16_t variant,
                                 std::vector<Kivo::AppSlot> applications)
{
    return std::make_shared<Kivo::Node>(identity(nodeId, serial), versions(variant, std::move(applications)));
}

EngineThread::EngineThread()
    : m_thread([this] { loop(); })
{
    // Waiting here means thread() has its value before the constructor returns. The thread is the
    // last member, so the queue and mutex it uses are constructed before it starts.
    run([this] { m_qthread = QThread::currentThread(); });
}

EngineThread::~EngineThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void EngineThread::loop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            // Stop counts only once the queue is empty, so tasks posted before destruction still
            // run.
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs without the lock, so a task can itself post more.
        task();
    }
}

// Must not be called from a task: the only thread able to run the new task would be the one
// waiting for it.
void EngineThread::run(const std::function<void()>& task)
{
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool done = false;
    post([&] {
        task();
        // Notifying under the lock keeps the waiter from returning, and destroying these locals,
        // while notify_all still uses them.
        std::lock_guard<std::mutex> lock(doneMutex);
        done = true;
        doneWake.notify_all();
    });
    std::unique_lock<std::mutex> lock(doneMutex);
    doneWake.wait(lock, [&] { return done; });
}

void EngineThread::post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents returns at once when nothing is pending; the sleep keeps this from being a
        // busy loop.
        QThread::msleep(1);
    }
    return true;
}

} // namespace KivoTest
