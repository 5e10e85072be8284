#include "KivoCommon/qdx/QdxDataCopyCheck.h"

#include "KivoCommon/qdx/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace QdxDataCopyCheck {
namespace {

QMutex& verifierLock()
{
    static QMutex lock;
    return lock;
}

Verifier& customVerifier()
{
    static Verifier verifier;
    return verifier;
}

} // namespace

QString recordedHashSetting()
{
    return QStringLiteral("Database/QdxSha256");
}

bool isTrusted(const QString& path)
{
    Verifier verifier;
    {
        QMutexLocker locker(&verifierLock());
        verifier = customVerifier();
    }
    return verifier ? verifier(path) : matchesRecordedHash(path);
}

void setVerifier(Verifier verifier)
{
    QMutexLocker locker(&verifierLock());
    customVerifier() = std::move(verifier);
}

bool matchesRecordedHash(const QString& path)
{
    const QSettings settings;
    const QByteArray recorded = settings.value(recordedHashSetting()).toString().toLatin1().toLower();
    if (recorded.size() != 64)
        return false;
    const QByteArray actual = sha256OfFile(path).toHex();
    return !actual.isEmpty() && actual == recorded;
}

QByteArray sha256OfFile(const QString& path)
{
    return fileDigest(path, QCryptographicHash::Sha256);
}

} // namespace QdxDataCopyCheck
