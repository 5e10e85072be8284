#pragma once

#include "gui/models/QmlTypeBase.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QMetaObject>
#include <QString>

#include <memory>

template <typename T>
class Container;
template <typename T>
class QObjectModel;
class EventLogFilterProxyModel;
class EventLogHiddenFilterProxyModel;
class StatsFilterProxyModel;

namespace Kivo {
class EventBase;
class Statistic;
} // namespace Kivo

// The data of a document's diagnostics page: its System's events (active
// errors and event log, hidden ones dropped, then the filter box) and its
// statistics (hidden ones dropped), the number of active errors, and when
// each statistics group was last reset.
//
// The reset times are cached per group until the System reports
// statsChanged, so a reset or a new read shows the new time. A null System
// leaves the lists as they were.
//
// Thread affinity: GUI thread. The containers and the System live on the
// engine thread; their signals arrive queued. The active-error count is
// taken under its container's mutex.
class DiagnosticsData : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* eventsRoleFilter READ eventsRoleFilter NOTIFY eventsRoleFilterChanged)
    Q_PROPERTY(QAbstractItemModel* statsRoleFilter READ statsRoleFilter NOTIFY statsRoleFilterChanged)
    Q_PROPERTY(int numberOfActiveEvents READ numberOfActiveEvents NOTIFY numberOfActiveEventsChanged)

public:
    explicit DiagnosticsData(QObject* parent = nullptr);
    ~DiagnosticsData() override;

    QAbstractItemModel* eventsRoleFilter() const;
    QAbstractItemModel* statsRoleFilter() const;
    int numberOfActiveEvents() const { return m_numberOfActiveEvents; }

    // The display value of the group's reset stamp; empty when the group has
    // none or the program lacks it (not cached then).
    Q_INVOKABLE QString statResetTime(QString group);

public slots:
    void clearStatsCache();

signals:
    void eventsRoleFilterChanged(QAbstractItemModel* model);
    void statsRoleFilterChanged(QAbstractItemModel* model);
    void numberOfActiveEventsChanged(int numberOfActiveEvents);

protected:
    void onSystemChanged() override;

private:
    void countActiveEvents();
    void followSystem();

    EventLogFilterProxyModel* m_eventsRoleFilter;
    StatsFilterProxyModel* m_statsRoleFilter;
    EventLogHiddenFilterProxyModel* m_hiddenEvents;
    int m_numberOfActiveEvents = 0;
    QHash<QString, QString> m_resetTimes;
    // Each model is held with the container it reads, which must outlive it.
    std::shared_ptr<Container<Kivo::EventBase>> m_events;
    std::shared_ptr<QObjectModel<Kivo::EventBase>> m_eventsModel;
    std::shared_ptr<Container<Kivo::Statistic>> m_statistics;
    std::shared_ptr<QObjectModel<Kivo::Statistic>> m_statisticsModel;
    QMetaObject::Connection m_statsChanged;
    QMetaObject::Connection m_diagnosticsChanged;
};
