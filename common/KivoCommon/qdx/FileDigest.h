#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

// The digest of a file's whole content, read in blocks; empty when the file
// cannot be opened or read. Free function, reentrant.
QByteArray fileDigest(const QString& path, QCryptographicHash::Algorithm algorithm);
