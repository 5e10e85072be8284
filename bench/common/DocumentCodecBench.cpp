// The page codec against plain SQLite and against Debian's SQLCipher, in one
// run on the same data. Variants (the benchmark argument):
//   0 plain        SQLite's own "unix" VFS, no codec layer at all
//   1 passthrough  through the codec layer, never keyed
//   2 keyed        the codec layer, AES-256, 12 reserved bytes
//   3 sqlcipher    libsqlcipher loaded privately (its symbols would clash with
//                  SQLite's), raw key, cipher_use_hmac = OFF, 4 KiB pages, so
//                  the work is one AES pass per page as in our codec
// Goal: keyed at most 1.10 x plain, and faster than SQLCipher. Also zlib
// compression of a 4 MB firmware-like image.
#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/files/PageCodecKeying.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>

#include <string>

namespace {

// The calls the benchmarks make, from the linked SQLite or from SQLCipher.
struct SqlApi
{
    decltype(&sqlite3_open_v2) open = nullptr;
    decltype(&sqlite3_exec) exec = nullptr;
    decltype(&sqlite3_prepare_v2) prepare = nullptr;
    decltype(&sqlite3_bind_int64) bindInt64 = nullptr;
    decltype(&sqlite3_bind_blob) bindBlob = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_column_int64) columnInt64 = nullptr;
    decltype(&sqlite3_close) close = nullptr;
};

const SqlApi& linkedApi()
{
    static const SqlApi api{sqlite3_open_v2, sqlite3_exec,     sqlite3_prepare_v2,   sqlite3_bind_int64, sqlite3_bind_blob,
                            sqlite3_step,    sqlite3_reset,    sqlite3_finalize,     sqlite3_column_int64, sqlite3_close};
    return api;
}

template <typename T>
void load(void* library, const char* name, T& target)
{
    target = reinterpret_cast<T>(dlsym(library, name));
}

// Null when the library is not installed.
const SqlApi* cipherApi()
{
    static const SqlApi* api = [] () -> const SqlApi* {
        void* library = dlopen("libsqlcipher.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (!library)
            return nullptr;
        static SqlApi loaded;
        load(library, "sqlite3_open_v2", loaded.open);
        load(library, "sqlite3_exec", loaded.exec);
        load(library, "sqlite3_prepare_v2", loaded.prepare);
        load(library, "sqlite3_bind_int64", loaded.bindInt64);
        load(library, "sqlite3_bind_blob", loaded.bindBlob);
        load(library, "sqlite3_step", loaded.step);
        load(library, "sqlite3_reset", loaded.reset);
        load(library, "sqlite3_finalize", loaded.finalize);
        load(library, "sqlite3_column_int64", loaded.columnInt64);
        load(library, "sqlite3_close", loaded.close);
        return loaded.close ? &loaded : nullptr;
    }();
    return api;
}

const char* const variantNames[] = {"plain", "passthrough", "keyed", "sqlcipher"};
const QByteArray ourKey("aes256:0123456789abcdef0123456789abcdef");
const char* const cipherSetup = "PRAGMA key = \"x'3031323334353637383961626364656630313233343536373839616263646566'\";"
                                "PRAGMA cipher_use_hmac = OFF; PRAGMA cipher_page_size = 4096;";

QTemporaryDir& workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

struct Open
{
    const SqlApi* api = nullptr;
    sqlite3* db = nullptr;
    ~Open()
    {
        if (db)
            api->close(db);
    }
};

// Opens a file the variant's way; false with the reason set on the state.
bool openVariant(int variant, const QString& path, Open& open, benchmark::State& state)
{
    open.api = variant == 3 ? cipherApi() : &linkedApi();
    if (!open.api) {
        state.SkipWithError("libsqlcipher is not installed");
        return false;
    }
    PageCodecKeying::registerPageCodec();
    const QByteArray name = QFile::encodeName(path);
    if (open.api->open(name.constData(), &open.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                       variant == 0 ? "unix" : nullptr)
        != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return false;
    }
    if (variant == 2)
        sqlite3_key(open.db, ourKey.constData(), ourKey.size());
    if (variant == 3)
        open.api->exec(open.db, cipherSetup, nullptr, nullptr, nullptr);
    return true;
}

bool insertRows(Open& open, int rows, int payload)
{
    QByteArray data(payload, '\0');
    QRandomGenerator generator(7);
    for (char& c : data)
        c = char(generator.bounded(64)); // compressible like real values, not constant
    const SqlApi& api = *open.api;
    if (api.exec(open.db, "CREATE TABLE t(id INTEGER PRIMARY KEY, kind INTEGER, data BLOB); BEGIN", nullptr, nullptr,
                 nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_stmt* insert = nullptr;
    api.prepare(open.db, "INSERT INTO t(kind, data) VALUES (?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
        api.bindInt64(insert, 1, i % 17);
        api.bindBlob(insert, 2, data.constData() + (i % 32), payload - 32, SQLITE_STATIC);
        api.step(insert);
        api.reset(insert);
    }
    api.finalize(insert);
    return api.exec(open.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// 100,000 rows in one transaction, into a new file each time.
void BM_Insert100k(benchmark::State& state)
{
    const int variant = int(state.range(0));
    state.SetLabel(variantNames[variant]);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = workFolder().filePath(QStringLiteral("insert-%1-%2.db").arg(variant).arg(n++));
        QFile::remove(path);
        state.ResumeTiming();
        Open open;
        if (!openVariant(variant, path, open, state))
            return;
        if (!insertRows(open, 100000, 64))
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_Insert100k)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 50 MB table, made once per variant.
QString scanDatabase(int variant, benchmark::State& state)
{
    const QString path = workFolder().filePath(QStringLiteral("scan-%1.db").arg(variant));
    if (!QFile::exists(path)) {
        Open open;
        if (!openVariant(variant, path, open, state) || !insertRows(open, 50000, 1032))
            return QString();
    }
    return path;
}

// A full scan on a fresh connection (an empty page cache, the file in the OS cache).
void BM_Scan50MB(benchmark::State& state)
{
    const int variant = int(state.range(0));
    state.SetLabel(variantNames[variant]);
    const QString path = scanDatabase(variant, state);
    if (path.isEmpty())
        return;
    for (auto _ : state) {
        Open open;
        if (!openVariant(variant, path, open, state))
            return;
        sqlite3_stmt* scan = nullptr;
        open.api->prepare(open.db, "SELECT sum(length(data)) FROM t", -1, &scan, nullptr);
        if (open.api->step(scan) != SQLITE_ROW || open.api->columnInt64(scan, 0) < 50000000)
            state.SkipWithError("scan failed");
        open.api->finalize(scan);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}
BENCHMARK(BM_Scan50MB)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Open, key, count the schema, close.
void BM_OpenAndCount(benchmark::State& state)
{
    const int variant = int(state.range(0));
    state.SetLabel(variantNames[variant]);
    const QString path = scanDatabase(variant, state);
    if (path.isEmpty())
        return;
    for (auto _ : state) {
        Open open;
        if (!openVariant(variant, path, open, state))
            return;
        if (open.api->exec(open.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("count failed");
    }
}
BENCHMARK(BM_OpenAndCount)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A firmware-like image: code-like random stretches and padding.
const QByteArray& firmwareImage()
{
    static const QByteArray image = [] {
        QByteArray bytes;
        QRandomGenerator generator(11);
        while (bytes.size() < 4 * 1024 * 1024) {
            QByteArray code(4096, '\0');
            for (char& c : code)
                c = char(generator.bounded(generator.bounded(2) ? 256 : 16));
            bytes += code + QByteArray(1024, char(0xFF));
        }
        bytes.truncate(4 * 1024 * 1024);
        return bytes;
    }();
    return image;
}

void BM_ImageCompress4MB(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Kivo::ImageCompression::compress(firmwareImage()).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * firmwareImage().size());
}
BENCHMARK(BM_ImageCompress4MB)->Unit(benchmark::kMillisecond);

void BM_ImageDecompress4MB(benchmark::State& state)
{
    const QByteArray stream = Kivo::ImageCompression::compress(firmwareImage());
    for (auto _ : state)
        benchmark::DoNotOptimize(Kivo::ImageCompression::inflate(stream).bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * firmwareImage().size());
    state.counters["ratio"] = double(stream.size()) / firmwareImage().size();
}
BENCHMARK(BM_ImageDecompress4MB)->Unit(benchmark::kMillisecond);

} // namespace
