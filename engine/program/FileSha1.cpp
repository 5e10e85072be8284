/*
 * Hashes a file by streaming it from the device; an empty file still gives a full digest.
 */
#include "engine/program/FileSha1.h"

#include <QCryptographicHash>
#include <QFile>

QByteArray fileSha1(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}
