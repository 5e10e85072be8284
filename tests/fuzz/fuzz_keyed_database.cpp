// Fuzzes opening a keyed database file through the page codec: the page size
// and reserved bytes come from the file's bytes 16..23, every page is decoded,
// checked, read and written, and a hot journal beside it is checked against
// the key and played back. Nothing may crash, hang or read out of bounds.
// Input: byte 0 picks the key (KivoFuzz::databaseKey); bytes 1..4 the length n
// of the database file (little-endian, cut to what follows); then the n bytes
// of the file; the rest, when there is any, is its rollback journal.
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "KivoCommon/files/PageCodecKeying.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void writeFile(const QString& path, const uint8_t* bytes, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort(); // the scratch folder must work, or nothing is tested
}

// A damaged b-tree can make a query long; this bounds every statement.
int stopLongStatements(void* steps)
{
    return ++*static_cast<int*>(steps) > 20000;
}

void run(sqlite3* db, const char* sql)
{
    int steps = 0;
    sqlite3_progress_handler(db, 100, stopLongStatements, &steps);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    static const QString path = [] {
        if (PageCodecKeying::registerPageCodec() != SQLITE_OK)
            std::abort();
        return KivoFuzz::scratchFolder() + QStringLiteral("/keyed.db");
    }();
    static const QString journal = path + QStringLiteral("-journal");

    const QByteArray key = KivoFuzz::databaseKey(data[0]);
    const uint32_t declared = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16
        | uint32_t(data[4]) << 24;
    const size_t fileSize = std::min<size_t>(declared, size - 5);
    writeFile(path, data + 5, fileSize);
    if (size - 5 > fileSize)
        writeFile(journal, data + 5 + fileSize, size - 5 - fileSize);
    else
        QFile::remove(journal);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_key(db, key.constData(), key.size()) == SQLITE_OK) {
        // What the program does after keying, then every page, then a write
        // (with its journal) where the file takes one.
        run(db, "SELECT count(*) FROM sqlite_master;");
        run(db, "PRAGMA integrity_check;");
        run(db, "PRAGMA cache_size = 2; BEGIN; CREATE TABLE IF NOT EXISTS fuzz_w(x);"
                "INSERT INTO fuzz_w VALUES(zeroblob(1500)); UPDATE fuzz_w SET x = zeroblob(700); COMMIT;");
        run(db, "SELECT count(*), sum(length(x)) FROM fuzz_w;");
    }
    sqlite3_close_v2(db);
    QFile::remove(path);
    QFile::remove(journal);
    return 0;
}
