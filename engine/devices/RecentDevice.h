#pragma once

#include "KivoCommon/CommonDefs.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

// One chair of the device list: connected before (status Recent, kept in the
// settings) or found by the last search (Discovered). The address is its
// identity.
//
// Thread affinity: changed on the engine thread; the GUI's model hears the
// change signals queued.
class RecentDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString group READ group NOTIFY groupChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString serial READ serial NOTIFY serialChanged)
    Q_PROPERTY(QString macAddress READ macAddress NOTIFY macAddressChanged)
    Q_PROPERTY(int auth READ auth NOTIFY authChanged)
    Q_PROPERTY(int available READ available NOTIFY availableChanged)
    Q_PROPERTY(QDateTime lastConnected READ lastConnected NOTIFY lastConnectedChanged)
    Q_PROPERTY(int status READ status NOTIFY statusChanged)

public:
    RecentDevice() = default;
    // From one stored object; a missing member gives the empty value.
    explicit RecentDevice(const QJsonObject& stored);

    // The translation id of a status's section; empty for an unknown one.
    static QString categoryId(int status);

    QString group() const { return m_group; }
    QString name() const { return m_name; }
    QString serial() const { return m_serial; }
    QString macAddress() const { return m_macAddress; }
    int auth() const { return m_auth; }
    int available() const { return m_available; }
    QDateTime lastConnected() const { return m_lastConnected; }
    int status() const { return m_status; }

    void setGroup(const QString& group);
    void setName(const QString& name);
    void setSerial(const QString& serial);
    void setMacAddress(const QString& address);
    void setLastConnected(const QDateTime& time);
    void updateAuth(int auth);
    // The status and its section.
    void updateStatus(int status);

    // Takes what another entry of exactly the same address knows.
    void merge(const RecentDevice& other);
    // The stored form (status always Recent).
    QJsonObject toJson() const;

signals:
    void groupChanged(QString group);
    void nameChanged(QString name);
    void serialChanged(QString serial);
    void macAddressChanged(QString macAddress);
    void authChanged(int auth);
    void availableChanged(int available);
    void lastConnectedChanged(QDateTime lastConnected);
    void statusChanged(int status);

private:
    QString m_group;
    QString m_name;
    QString m_serial;
    QString m_macAddress;
    int m_auth = 0;
    int m_available = 0;
    QDateTime m_lastConnected;
    int m_status = CommonDefs::DeviceStatus_Connected;
};
