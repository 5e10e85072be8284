#include "KivoCommon/update/ProxySettings.h"

#include "KivoCommon/update/CredentialStore.h"

#include <QSettings>

namespace {
const QString kEnabledKey = QStringLiteral("Proxy/Enabled");
const QString kAddressKey = QStringLiteral("Proxy/Address");
const QString kPortKey = QStringLiteral("Proxy/Port");
const QString kUsernameKey = QStringLiteral("Proxy/Username");
} // namespace

ProxySettings::ProxySettings(QObject* parent)
    : QObject(parent)
{
}

bool ProxySettings::enabled() const
{
    return QSettings().value(kEnabledKey, false).toBool();
}

QString ProxySettings::address() const
{
    return QSettings().value(kAddressKey).toString();
}

QString ProxySettings::port() const
{
    return QSettings().value(kPortKey).toString();
}

QString ProxySettings::username() const
{
    return QSettings().value(kUsernameKey).toString();
}

bool ProxySettings::hasPassword() const
{
    return !password().isEmpty();
}

void ProxySettings::setEnabled(bool enabled)
{
    QSettings().setValue(kEnabledKey, enabled);
}

void ProxySettings::setAddress(const QString& address)
{
    QSettings().setValue(kAddressKey, address);
}

void ProxySettings::setPort(const QString& port)
{
    QSettings().setValue(kPortKey, port);
}

void ProxySettings::setUsername(const QString& username)
{
    QSettings().setValue(kUsernameKey, username);
}

bool ProxySettings::setPassword(const QString& password)
{
    CredentialStore store;
    const QString target = QString::fromLatin1(kCredentialTarget);
    return password.isEmpty() ? store.remove(target) : store.write(target, password);
}

QString ProxySettings::password() const
{
    return CredentialStore().read(QString::fromLatin1(kCredentialTarget));
}

int ProxySettings::portNumber() const
{
    bool ok = false;
    const int number = port().trimmed().toInt(&ok);
    return ok && number > 0 && number <= 65535 ? number : 0;
}
