/*
 * Turns a stored JSON object into a chair entry and back, and reports changes to the entry through
 * signals. The setters store the new value first and then emit, so a listener that reads the entry
 * sees the new state, and they stay silent when nothing changed. The translated group text follows
 * the status: updateStatus recomputes it through categoryId. merge combines two entries by running
 * the same setters, so listeners hear just the fields that really differ.
 */
#include "engine/devices/RecentDevice.h"

#include <QJsonValue>
#include <QVariant>

// Going through QVariant converts between types: a serial stored as the number 123 becomes the
// text "123", where QJsonValue's own toString would return an empty string.
RecentDevice::RecentDevice(const QJsonObject& stored)
    : m_name(stored.value(QStringLiteral("name")).toVariant().toString())
    , m_serial(stored.value(QStringLiteral("serial")).toVariant().toString())
    , m_macAddress(stored.value(QStringLiteral("address")).toVariant().toString())
    , m_auth(stored.value(QStringLiteral("auth")).toVariant().toInt())
    , m_lastConnected(stored.value(QStringLiteral("lastConnected")).toVariant().toDateTime())
    , m_status(stored.value(QStringLiteral("status")).toVariant().toInt())
{
    m_group = qtTrId(categoryId(m_status).toLatin1().constData());
}

QString RecentDevice::categoryId(int status)
{
    switch (status) {
    case CommonDefs::DeviceStatus_Connected:
        return QStringLiteral("gui.device_category.connected");
    case CommonDefs::DeviceStatus_Recent:
        return QStringLiteral("gui.device_category.past_connected");
    case CommonDefs::DeviceStatus_Discovered:
        return QStringLiteral("gui.device_category.discovered");
    default:
        return QString();
    }
}

void RecentDevice::setGroup(const QString& group)
{
    if (group == m_group)
        return;
    m_group = group;
    emit groupChanged(m_group);
}

void RecentDevice::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void RecentDevice::setSerial(const QString& serial)
{
    if (serial == m_serial)
        return;
    m_serial = serial;
    emit serialChanged(m_serial);
}

void RecentDevice::setMacAddress(const QString& address)
{
    if (address == m_macAddress)
        return;
    m_macAddress = address;
    emit macAddressChanged(m_macAddress);
}

void RecentDevice::setLastConnected(const QDateTime& time)
{
    // Nullness is compared separately, so a change between no time and a set time is reported even
    // if the two compare equal.
    if (time == m_lastConnected && time.isNull() == m_lastConnected.isNull())
        return;
    m_lastConnected = time;
    emit lastConnectedChanged(m_lastConnected);
}

void RecentDevice::updateAuth(int auth)
{
    if (auth == m_auth)
        return;
    m_auth = auth;
    emit authChanged(m_auth);
}

void RecentDevice::updateStatus(int status)
{
    if (status != m_status) {
        m_status = status;
        emit statusChanged(m_status);
    }
    // Runs even when the status is unchanged: a default-built entry already has status Connected
    // but an empty group, so updateStatus(Connected) emits no statusChanged yet still fills in the
    // group.
    setGroup(qtTrId(categoryId(m_status).toLatin1().constData()));
}

void RecentDevice::merge(const RecentDevice& other)
{
    if (other.m_macAddress != m_macAddress)
        return;
    // What this entry already knows wins for serial and auth, and the time moves only forward;
    // name and status are taken from the other entry.
    if (m_serial.isEmpty())
        setSerial(other.m_serial);
    if (m_auth == 0 && other.m_auth != 0)
        updateAuth(other.m_auth);
    if (other.m_lastConnected.isValid() && (!m_lastConnected.isValid() || other.m_lastConnected > m_lastConnected))
        setLastConnected(other.m_lastConnected);
    setName(other.m_name);
    updateStatus(other.m_status);
}

QJsonObject RecentDevice::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("address"), m_macAddress);
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("lastConnected"), m_lastConnected.isValid()
                                                       ? QJsonValue(m_lastConnected.toString(Qt::ISODateWithMs))
                                                       : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("serial"), m_serial);
    object.insert(QStringLiteral("auth"), m_auth);
    object.insert(QStringLiteral("status"), int(CommonDefs::DeviceStatus_Recent));
    return object;
}
