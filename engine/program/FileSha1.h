#pragma once

#include <QByteArray>
#include <QString>

// The 20-byte SHA-1 digest of a whole file; empty when it cannot be opened
// or read. Reentrant.
QByteArray fileSha1(const QString& fileName);
