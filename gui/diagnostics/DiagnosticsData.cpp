/*
 * Feeds the event and statistics views from the current System and counts its active errors. When
 * the System changes, the signal connections move first, then new models are built and the proxies
 * pointed at them, and only then are the old models released. Reset times are read from the
 * parameter set on demand and cached until the System's statistics change or a System is set.
 */
#include "gui/diagnostics/DiagnosticsData.h"

#include "gui/diagnostics/EventLogFilterProxyModel.h"
#include "gui/diagnostics/EventLogHiddenFilterProxyModel.h"
#include "gui/diagnostics/StatsFilterProxyModel.h"
#include "gui/models/QObjectModel.h"

#include "engine/diagnostics/StatisticsResetStamp.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

DiagnosticsData::DiagnosticsData(QObject* parent)
    : QmlTypeBase(parent)
    , m_eventsRoleFilter(new EventLogFilterProxyModel(this))
    , m_statsRoleFilter(new StatsFilterProxyModel(this))
    , m_hiddenEvents(new EventLogHiddenFilterProxyModel(this))
{
}

DiagnosticsData::~DiagnosticsData()
{
    // The proxies go before the models they read.
    delete m_eventsRoleFilter;
    // Deleted after the role filter, which reads from it. Left to the QObject parent, the proxies
    // would go only after the members holding the models.
    delete m_hiddenEvents;
    delete m_statsRoleFilter;
}

QAbstractItemModel* DiagnosticsData::eventsRoleFilter() const
{
    return m_eventsRoleFilter;
}

QAbstractItemModel* DiagnosticsData::statsRoleFilter() const
{
    return m_statsRoleFilter;
}

void DiagnosticsData::onSystemChanged()
{
    // Without a System the earlier lists and count stay as they are.
    if (!m_system)
        return;
    followSystem();

    auto events = m_system->events();
    auto eventsModel = std::make_shared<QObjectModel<Kivo::EventBase>>(events.get());
    // Events pass through two proxies: the hidden-event filter reads the model, and the role
    // filter reads that filter.
    m_hiddenEvents->setSourceModel(eventsModel.get());
    m_eventsRoleFilter->setSourceModelAndRoleNames(m_hiddenEvents, {QByteArrayLiteral("name"), QByteArrayLiteral("module")});
    // The proxies read the new model now: the old one may go.
    m_eventsModel = std::move(eventsModel);
    // Replaced after the model, so the old model is gone before the container it was built on is
    // released.
    m_events = std::move(events);
    emit eventsRoleFilterChanged(m_eventsRoleFilter);

    auto statistics = m_system->statistics();
    auto statisticsModel = std::make_shared<QObjectModel<Kivo::Statistic>>(statistics.get());
    m_statsRoleFilter->setSourceModelAndRoles(statisticsModel.get(), {});
    m_statisticsModel = std::move(statisticsModel);
    m_statistics = std::move(statistics);
    emit statsRoleFilterChanged(m_statsRoleFilter);

    // Counted at once, since diagnosticsChanged reports only later changes.
    countActiveEvents();
}

void DiagnosticsData::followSystem()
{
    // One pair of connections, to the System shown; a System shown again
    // is not followed twice.
    disconnect(m_statsChanged);
    disconnect(m_diagnosticsChanged);
    Kivo::System* system = m_system.get();
    m_statsChanged = connect(system, &Kivo::System::statsChanged, this, &DiagnosticsData::clearStatsCache);
    m_diagnosticsChanged = connect(system, &Kivo::System::diagnosticsChanged, this, &DiagnosticsData::countActiveEvents);
    // The cached times belong to the System shown before.
    m_resetTimes.clear();
}

void DiagnosticsData::countActiveEvents()
{
    if (!m_system)
        return;
    const int count = int(m_system->activeErrors()->size());
    // Only the number matters: one error replaced by another sends no signal.
    if (count == m_numberOfActiveEvents)
        return;
    m_numberOfActiveEvents = count;
    emit numberOfActiveEventsChanged(count);
}

void DiagnosticsData::clearStatsCache()
{
    m_resetTimes.clear();
}

QString DiagnosticsData::statResetTime(QString group)
{
    const auto cached = m_resetTimes.constFind(group);
    if (cached != m_resetTimes.constEnd())
        return cached.value();
    const std::shared_ptr<Kivo::ParameterSet> set = m_parameterSet;
    // Failed lookups return without being cached, so a later call tries again. A text that was
    // found is kept, even when it is empty.
    if (!set)
        return QString();
    const std::optional<Kivo::PId> stamp = StatisticsResetStamp::parameterOf(group);
    const std::shared_ptr<Kivo::Parameter> parameter = stamp ? set->findParameter(*stamp) : nullptr;
    if (!parameter)
        return QString();
    const QString text = parameter->property(Kivo::ParameterPropertyRole::DisplayValue).toString();
    m_resetTimes.insert(group, text);
    return text;
}
