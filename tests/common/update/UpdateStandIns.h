#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The Python stand-ins of the update tests (https_standin.py,
// connect_proxy.py beside this file), started and stopped by the test that
// needs them. Both listen on 127.0.0.1 only and stop by themselves, too.
class StandInProcess
{
public:
    StandInProcess(const QString& script, const QStringList& arguments);
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    bool isReady() const { return m_port > 0; }
    int port() const { return m_port; }
    // Everything printed after the READY line so far.
    QString output();

private:
    QProcess m_process;
    int m_port = 0;
    QString m_output;
};

// The HTTPS update service: files under root(), a CA made at start.
class HttpsStandIn
{
public:
    explicit HttpsStandIn(bool untrusted = false);

    bool isReady() const { return m_process && m_process->isReady(); }
    QString root() const { return m_root.path(); }
    QString caFile() const { return m_certs.path() + QStringLiteral("/ca.pem"); }
    // "https://127.0.0.1:<port>/<path>"
    QString url(const QString& path) const;
    int port() const { return m_process ? m_process->port() : 0; }
    // Writes a file of the service.
    void put(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir m_certs;
    QTemporaryDir m_root;
    std::unique_ptr<StandInProcess> m_process;
};

// A CONNECT proxy that asks for user and password (basic authentication).
class ProxyStandIn
{
public:
    ProxyStandIn(const QString& user, const QString& password);

    bool isReady() const { return m_process.isReady(); }
    int port() const { return m_process.port(); }
    int tunnelCount() { return m_process.output().count(QStringLiteral("TUNNEL ")); }
    int deniedCount() { return m_process.output().count(QStringLiteral("DENIED")); }

private:
    StandInProcess m_process;
};
