#include "tests/support/SampleQdx.h"

#include "KivoCommon/files/PageCodecKeying.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/QdxKey.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <sqlite3.h>

namespace KivoTest {

QString sampleQdxPath()
{
    return buildPath(QStringLiteral("databases/qdx.db"));
}

QString scaledQdxPath()
{
    return buildPath(QStringLiteral("databases/qdx-scaled.db"));
}

KivoQDX& sampleQdx()
{
    // The test environment points the program folder at the build tree.
    return KivoQDX::instance();
}

bool writeDatabase(const QString& path, const QString& sql, QString* error)
{
    QFile::remove(path);
    PageCodecKeying::registerPageCodec();
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    const QByteArray key = QdxKey::keyText(); // keyed as the program's qdx.db is
    ok = ok && sqlite3_key(db, key.constData(), key.size()) == SQLITE_OK;
    char* message = nullptr;
    if (ok) // a scratch file: no journal, no syncing
        ok = sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

QString qdxSchemaSql()
{
    QFile file(fixturePath(QStringLiteral("qdx/schema.sql")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace KivoTest
