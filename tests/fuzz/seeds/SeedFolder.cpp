/*
 * Stores each seed as one file in the target's folder; a failure is printed and clears a flag that
 * is not set again, so one ok() check after the last write covers them all.
 */
#include "tests/fuzz/seeds/SeedFolder.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace KivoFuzzSeeds {

SeedFolder::SeedFolder(const QString& root, const QString& target)
    : m_path(QDir(root).filePath(target))
{
    if (!QDir().mkpath(m_path))
        fail(QStringLiteral("cannot create the folder"));
}

void SeedFolder::write(const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(m_path).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write ") + name);
}

void SeedFolder::fail(const QString& what)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_path), qPrintable(what));
    m_ok = false;
}

} // namespace KivoFuzzSeeds
