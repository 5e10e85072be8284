#include "KivoCommon/qdx/FileDigest.h"

#include "KivoCommon/files/FileChecks.h"

#include <QFile>

QByteArray fileDigest(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    if (!FileChecks::notReadable(path).isEmpty())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(algorithm);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}
