#pragma once

#include <QString>

// Digests of whole files as upper-case hexadecimal text, read in large
// blocks. Empty when the file cannot be read. Reentrant.
class FileDigest
{
public:
    static QString sha1(const QString& path);
    static QString sha256(const QString& path);
};
