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
    : m_context(new QObject)
{
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

EngineThread::~EngineThread()
{
    run([this] { delete m_context; });
    m_thread.quit();
    m_thread.wait();
}

void EngineThread::run(const std::function<void()>& task)
{
    QMetaObject::invokeMethod(m_context, task, Qt::BlockingQueuedConnection);
}

void EngineThread::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
}

bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace KivoTest
