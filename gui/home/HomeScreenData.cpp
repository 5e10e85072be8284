/*
 * Gathers the figures, models and stamp values of the home page from a System and its parameter
 * set, and signals changes. onSystemChanged drops the old connections and refreshes from the new
 * System; after that the System's own signals drive the same refresh methods.
 * onParameterSetChanged adds what needs both objects: the summary model and the four stamp
 * proxies. The setters compare first and store a value before they emit its signal, so a slot that
 * reads it back sees the new one. With no System the event log is null and the figures return to
 * unknown, but the name is kept.
 */
#include "gui/home/HomeScreenData.h"

#include "gui/home/HomeStatistics.h"
#include "gui/models/QObjectModel.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_QmlProxy.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/ConfigSummaryModel.h"
#include "KivoCommon/system/Statistic.h"
#include "KivoCommon/system/System.h"

#include <QIdentityProxyModel>

namespace {

// Part of each stamp's parameter id; statisticsChanged and stampProxy must agree on it to find the
// same battery stamp.
constexpr uint8_t StampPrefix = 1;

} // namespace

HomeScreenData::HomeScreenData(QObject* parent)
    : QmlTypeBase(parent)
    , m_eventLogProxy(new QIdentityProxyModel(this))
    , m_name(qtTrId("gui.general.unknown"))
{
}

HomeScreenData::~HomeScreenData()
{
    // The proxy goes before the model it reads.
    delete m_eventLogProxy;
}

QAbstractItemModel* HomeScreenData::eventLog() const
{
    return m_eventLog;
}

QAbstractItemModel* HomeScreenData::configSummaryModel() const
{
    return m_configSummaryModel;
}

QObject* HomeScreenData::firstCreated() const
{
    return m_firstCreated;
}

QObject* HomeScreenData::lastModified() const
{
    return m_lastModified;
}

QObject* HomeScreenData::drivingSince() const
{
    return m_drivingSince;
}

QObject* HomeScreenData::batterySince() const
{
    return m_batterySince;
}

void HomeScreenData::onSystemChanged()
{
    // One set of connections, to the System shown: one shown before must
    // not overwrite its figures.
    for (const QMetaObject::Connection& connection : m_systemConnections)
        disconnect(connection);
    m_systemConnections.clear();
    // Both run before the null check, so that a removed System also resets the count, the event
    // log and the figures.
    diagnosticsChanged();
    statisticsChanged();
    if (!m_system)
        return;
    Kivo::System* system = m_system.get();
    // A shared pointer captured in a connection of the System itself would keep it alive; the weak
    // one lets it go, and a call that comes after that does nothing.
    std::weak_ptr<Kivo::System> weak = m_system;
    m_systemConnections = {
        connect(system, &Kivo::System::nameChanged, this,
                [this, weak] {
                    if (std::shared_ptr<Kivo::System> named = weak.lock())
                        setName(named->name());
                }),
        connect(system, &Kivo::System::diagnosticsChanged, this, &HomeScreenData::diagnosticsChanged),
        connect(system, &Kivo::System::statsChanged, this, &HomeScreenData::statisticsChanged),
        connect(system, &Kivo::System::configSummaryChanged, this, &HomeScreenData::configSummaryChanged),
    };
    setName(system->name());
}

void HomeScreenData::onParameterSetChanged()
{
    if (m_system && m_parameterSet) {
        configSummaryChanged();
        makeStampProxies();
    } else {
        setConfigSummaryModel(nullptr);
        clearStampProxies();
    }
    // The battery date is a parameter of the set.
    statisticsChanged();
}

void HomeScreenData::configSummaryChanged()
{
    // Leaves the current model in place when either is missing; clearing it is the job of
    // onParameterSetChanged.
    if (m_system && m_parameterSet)
        setConfigSummaryModel(new Kivo::ConfigSummaryModel(m_system, this));
}

void HomeScreenData::diagnosticsChanged()
{
    if (!m_system) {
        setActiveLogCount(0);
        // Only the published pointer is cleared; the proxy keeps its last source, which the
        // members still hold.
        setEventLog(nullptr);
        return;
    }
    setActiveLogCount(int(m_system->activeErrors()->size()));
    std::shared_ptr<Container<Kivo::SystemLog>> container = m_system->eventLog();
    auto model = std::make_shared<QObjectModel<Kivo::SystemLog>>(container.get());
    // The order matters: the proxy moves to the new model first, then the old model is let go, and
    // its container last, so no reader is left with a deleted source.
    m_eventLogProxy->setSourceModel(model.get());
    m_eventLogModel = std::move(model);
    m_eventLogContainer = std::move(container);
    // The proxy pointer stays the same over refreshes, so eventLogChanged is emitted only when the
    // log appears or goes.
    setEventLog(m_eventLogProxy);
}

void HomeScreenData::statisticsChanged()
{
    if (!m_system) {
        setStatistics(HomeStatistics::unknown());
        return;
    }
    std::vector<HomeStatistics::Counter> counters;
    for (const std::shared_ptr<Kivo::Statistic>& statistic : m_system->statistics()->snapshot())
        counters.emplace_back(statistic->id(), statistic->numericValue());
    // Stays empty without a parameter set or without the stamp in it; compute is then called
    // without a battery date.
    std::optional<QByteArray> batteryStamp;
    if (m_parameterSet) {
        if (auto parameter = m_parameterSet->findParameter(Kivo::PId(BatterySinceId, StampPrefix, false)))
            batteryStamp = parameter->blobValue();
    }
    setStatistics(HomeStatistics::compute(counters, batteryStamp, QDateTime::currentDateTimeUtc()));
}

void HomeScreenData::setStatistics(const HomeStatistics& figures)
{
    // One signal covers both value and label: a changed label alone emits it too.
    if (figures.driveTime != m_driveTime || figures.driveTimeLabel != m_driveTimeLabel) {
        m_driveTime = figures.driveTime;
        m_driveTimeLabel = figures.driveTimeLabel;
        emit driveTimeChanged(m_driveTime);
    }
    // The figures are stored one after another, so a slot on driveTimeChanged may still read the
    // old averageDriveTime.
    if (figures.averageDriveTime != m_averageDriveTime) {
        m_averageDriveTime = figures.averageDriveTime;
        emit averageDriveTimeChanged(m_averageDriveTime);
    }
    if (figures.numberOfChargeCycles != m_numberOfChargeCycles) {
        m_numberOfChargeCycles = figures.numberOfChargeCycles;
        emit numberOfChargeCyclesChanged(m_numberOfChargeCycles);
    }
    if (figures.batteryChargingHoursPerDay != m_batteryChargingHoursPerDay) {
        m_batteryChargingHoursPerDay = figures.batteryChargingHoursPerDay;
        emit batteryChargingHoursPerDayChanged(m_batteryChargingHoursPerDay);
    }
}

void HomeScreenData::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void HomeScreenData::setActiveLogCount(int count)
{
    if (count == m_activeLogCount)
        return;
    m_activeLogCount = count;
    emit activeLogCountChanged(count);
}

void HomeScreenData::setEventLog(QAbstractItemModel* model)
{
    if (model == m_eventLog)
        return;
    m_eventLog = model;
    emit eventLogChanged(model);
}

void HomeScreenData::setConfigSummaryModel(Kivo::ConfigSummaryModel* model)
{
    if (model == m_configSummaryModel)
        return;
    m_configSummaryModel = model;
    emit configSummaryModelChanged(model);
}

// Needs a parameter set; onParameterSetChanged checks for it before makeStampProxies runs.
Kivo::Parameter_QmlProxy* HomeScreenData::stampProxy(uint32_t baseId)
{
    // Made also when the set lacks the stamp: it then shows the empty text.
    std::weak_ptr<Kivo::Parameter> parameter = m_parameterSet->findParameter(Kivo::PId(baseId, StampPrefix, false));
    auto* proxy = new Kivo::Parameter_QmlProxy(parameter);
    proxy->setParent(this);
    return proxy;
}

// No comparison as in the setters: each proxy is a new object, so each signal is due.
void HomeScreenData::makeStampProxies()
{
    m_firstCreated = stampProxy(FirstCreatedId);
    emit firstCreatedChanged(m_firstCreated);
    m_lastModified = stampProxy(LastModifiedId);
    emit lastModifiedChanged(m_lastModified);
    m_drivingSince = stampProxy(DrivingSinceId);
    emit drivingSinceChanged(m_drivingSince);
    m_batterySince = stampProxy(BatterySinceId);
    emit batterySinceChanged(m_batterySince);
}

// Signals only the proxies that were set, so a second call in a row is silent.
void HomeScreenData::clearStampProxies()
{
    if (m_firstCreated) {
        m_firstCreated = nullptr;
        emit firstCreatedChanged(nullptr);
    }
    if (m_lastModified) {
        m_lastModified = nullptr;
        emit lastModifiedChanged(nullptr);
    }
    if (m_drivingSince) {
        m_drivingSince = nullptr;
        emit drivingSinceChanged(nullptr);
    }
    if (m_batterySince) {
        m_batterySince = nullptr;
        emit batterySinceChanged(nullptr);
    }
}
