#pragma once

#include <QObject>
#include <QString>

// The user's proxy for the update transfers, behind the Internet settings
// dialog. Holds nothing itself: address, port, user name and the enabled flag
// are the settings "Proxy/Address", "Proxy/Port" (text), "Proxy/Username" and
// "Proxy/Enabled"; the password lives only in the CredentialStore under
// "Kivo Studio", never in the settings.
//
// The user interface gets hasPassword() and may set a new password, but never
// reads it back; password() is for the transfer code only.
//
// Thread affinity: any thread; every call opens its own settings object, so
// the dialog (GUI thread) and a transfer (update worker) may use it at once.
class ProxySettings : public QObject
{
    Q_OBJECT

public:
    explicit ProxySettings(QObject* parent = nullptr);

    Q_INVOKABLE bool enabled() const;
    Q_INVOKABLE QString address() const;
    Q_INVOKABLE QString port() const;
    Q_INVOKABLE QString username() const;
    Q_INVOKABLE bool hasPassword() const;

    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void setAddress(const QString& address);
    Q_INVOKABLE void setPort(const QString& port);
    Q_INVOKABLE void setUsername(const QString& username);
    // Whether the credential store took it; an empty text removes it.
    Q_INVOKABLE bool setPassword(const QString& password);

    // Cleartext, for the transfer only; empty when none is stored.
    QString password() const;
    // The port text as a number; text that is not one gives 0 (libcurl's default port).
    int portNumber() const;

    static constexpr const char* kCredentialTarget = "Kivo Studio";
};
