#pragma once

#include <QByteArray>
#include <QString>

namespace KivoFuzzSeeds {

// The seed folder of one fuzz target (<root>/<target>/): writes its seed
// files and remembers whether every write succeeded.
// Not thread-safe.
class SeedFolder
{
public:
    SeedFolder(const QString& root, const QString& target);

    void write(const QString& name, const QByteArray& bytes);
    // Something could not be made; the reason went to stderr.
    void fail(const QString& what);
    bool ok() const { return m_ok; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_ok = true;
};

} // namespace KivoFuzzSeeds
