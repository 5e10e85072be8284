#pragma once

#include "gui/models/QmlTypeBase.h"

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QString>

#include <memory>
#include <vector>

class QIdentityProxyModel;
template <typename T>
class Container;
template <typename T>
class QObjectModel;
class HomeStatistics;

namespace Kivo {
class ConfigSummaryModel;
class Parameter_QmlProxy;
class SystemLog;
} // namespace Kivo

// The home page's figures for one document: its name, configuration
// summary, the service stamps (first created, last modified, driving and
// battery counted since), the event log and the active-error count, and the
// four statistics texts.
//
// Summary models and stamp proxies are children of this object: a new one
// replaces the property's value and the earlier one stays until this
// object goes. Without a System or parameter set those properties are null.
//
// Thread affinity: GUI thread. The System and its containers live on the
// engine thread; their signals arrive queued, and the active errors and the
// statistics are read under their containers' locks.
class HomeScreenData : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* eventLog READ eventLog NOTIFY eventLogChanged)
    Q_PROPERTY(QAbstractItemModel* configSummaryModel READ configSummaryModel NOTIFY configSummaryModelChanged)
    Q_PROPERTY(QObject* firstCreated READ firstCreated NOTIFY firstCreatedChanged)
    Q_PROPERTY(QObject* lastModified READ lastModified NOTIFY lastModifiedChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QObject* drivingSince READ drivingSince NOTIFY drivingSinceChanged)
    Q_PROPERTY(QString driveTime READ driveTime NOTIFY driveTimeChanged)
    Q_PROPERTY(QString driveTimeLabel READ driveTimeLabel NOTIFY driveTimeChanged)
    Q_PROPERTY(QString averageDriveTime READ averageDriveTime NOTIFY averageDriveTimeChanged)
    Q_PROPERTY(QObject* batterySince READ batterySince NOTIFY batterySinceChanged)
    Q_PROPERTY(QString numberOfChargeCycles READ numberOfChargeCycles NOTIFY numberOfChargeCyclesChanged)
    Q_PROPERTY(QString batteryChargingHoursPerDay READ batteryChargingHoursPerDay NOTIFY
                   batteryChargingHoursPerDayChanged)
    Q_PROPERTY(int activeLogCount READ activeLogCount NOTIFY activeLogCountChanged)

public:
    // The service stamps, prefix 1.
    static constexpr uint32_t FirstCreatedId = 0x800005;
    static constexpr uint32_t LastModifiedId = 0x800003;
    static constexpr uint32_t DrivingSinceId = 0xC00001;
    static constexpr uint32_t BatterySinceId = 0xC00000;

    explicit HomeScreenData(QObject* parent = nullptr);
    ~HomeScreenData() override;

    QAbstractItemModel* eventLog() const;
    QAbstractItemModel* configSummaryModel() const;
    QObject* firstCreated() const;
    QObject* lastModified() const;
    QString name() const { return m_name; }
    QObject* drivingSince() const;
    QString driveTime() const { return m_driveTime; }
    QString driveTimeLabel() const { return m_driveTimeLabel; }
    QString averageDriveTime() const { return m_averageDriveTime; }
    QObject* batterySince() const;
    QString numberOfChargeCycles() const { return m_numberOfChargeCycles; }
    QString batteryChargingHoursPerDay() const { return m_batteryChargingHoursPerDay; }
    int activeLogCount() const { return m_activeLogCount; }

public slots:
    void configSummaryChanged();
    void diagnosticsChanged();
    void statisticsChanged();

signals:
    void eventLogChanged(QAbstractItemModel* eventLog);
    void configSummaryModelChanged(QAbstractItemModel* configSummaryModel);
    void firstCreatedChanged(QObject* firstCreated);
    void lastModifiedChanged(QObject* lastModified);
    void nameChanged(QString name);
    void drivingSinceChanged(QObject* drivingSince);
    void driveTimeChanged(QString driveTime);
    void averageDriveTimeChanged(QString averageDriveTime);
    void batterySinceChanged(QObject* batterySince);
    void numberOfChargeCyclesChanged(QString numberOfChargeCycles);
    void batteryChargingHoursPerDayChanged(QString batteryChargingHoursPerDay);
    void activeLogCountChanged(int activeLogCount);

protected:
    void onSystemChanged() override;
    void onParameterSetChanged() override;

private:
    void setName(const QString& name);
    void setActiveLogCount(int count);
    void setEventLog(QAbstractItemModel* model);
    void setConfigSummaryModel(Kivo::ConfigSummaryModel* model);
    void setStatistics(const HomeStatistics& figures);
    void makeStampProxies();
    void clearStampProxies();
    Kivo::Parameter_QmlProxy* stampProxy(uint32_t baseId);

    QIdentityProxyModel* m_eventLogProxy;
    QAbstractItemModel* m_eventLog = nullptr;
    Kivo::ConfigSummaryModel* m_configSummaryModel = nullptr;
    Kivo::Parameter_QmlProxy* m_firstCreated = nullptr;
    Kivo::Parameter_QmlProxy* m_lastModified = nullptr;
    Kivo::Parameter_QmlProxy* m_drivingSince = nullptr;
    Kivo::Parameter_QmlProxy* m_batterySince = nullptr;
    QString m_name;
    QString m_driveTime;
    QString m_driveTimeLabel;
    QString m_averageDriveTime;
    QString m_numberOfChargeCycles;
    QString m_batteryChargingHoursPerDay;
    int m_activeLogCount = 0;
    // The log model is held with the container it reads, which must outlive it.
    std::shared_ptr<Container<Kivo::SystemLog>> m_eventLogContainer;
    std::shared_ptr<QObjectModel<Kivo::SystemLog>> m_eventLogModel;
    std::vector<QMetaObject::Connection> m_systemConnections;
};
