#include "tests/common/update/UpdateStandIns.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString scriptPath(const QString& name)
{
    return QStringLiteral(KIVO_SOURCE_DIR "/tests/common/update/") + name;
}
// Generous: the CA and keys are made at start on a possibly busy machine.
constexpr int kStartMs = 60000;
} // namespace

StandInProcess::StandInProcess(const QString& script, const QStringList& arguments)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("python3"), QStringList{scriptPath(script)} + arguments);
    QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            continue;
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("READY "))) {
                m_port = line.mid(6).toInt();
                return;
            }
        }
    }
}

StandInProcess::~StandInProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QString StandInProcess::output()
{
    // Lines already in the pipe are pulled in; no event loop runs here.
    while (m_process.waitForReadyRead(100))
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output;
}

HttpsStandIn::HttpsStandIn(bool untrusted)
{
    QStringList arguments{QStringLiteral("--certs"), m_certs.path(), QStringLiteral("--root"), m_root.path(),
                          QStringLiteral("--stall-seconds"), QStringLiteral("20")};
    if (untrusted)
        arguments << QStringLiteral("--untrusted");
    m_process = std::make_unique<StandInProcess>(QStringLiteral("https_standin.py"), arguments);
}

QString HttpsStandIn::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(port()).arg(path);
}

void HttpsStandIn::put(const QString& name, const QByteArray& content) const
{
    const QString path = QDir(m_root.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

ProxyStandIn::ProxyStandIn(const QString& user, const QString& password)
    : m_process(QStringLiteral("connect_proxy.py"),
                {QStringLiteral("--user"), user, QStringLiteral("--password-hex"),
                 QString::fromLatin1(password.toUtf8().toHex())})
{
}
