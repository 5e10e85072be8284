// The page codec against plain SQLite and against Debian's SQLCipher, in one
// run on the same data. Variants (the benchmark argument):
//   0 plain        SQLite's own "unix" VFS, no codec layer at all
//   1 passthrough  through the codec layer, never keyed
//   2 keyed        the codec layer, AES-256, 12 reserved bytes
//   3 sqlcipher    libsqlcipher loaded privately (its symbols would clash with
//                  SQLite's), raw key, cipher_use_hmac = OFF, 4 KiB pages, so
//                  the work is one AES pass per page as in our codec
// Insert and scan run in interleaved rounds (each round every variant once,
// the first one rotating), so drifting load on the machine falls on all
// variants alike; each row reports its variant's median, with x_plain and
// x_sqlcipher, its ratios to the medians of the same rounds.
// Goals: 50 MB scan keyed <= 1.25 x plain and below SQLCipher; 100k-row insert
// keyed <= 1.12 x plain.
#include "KivoCommon/files/PageCodecKeying.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

// Opens a file the variant's way; false with the reason in *error.
bool openVariant(int variant, const QString& path, Open& open, std::string* error)
{
    open.api = variant == 3 ? cipherApi() : &linkedApi();
    if (!open.api) {
        *error = "libsqlcipher is not installed (scripts/setup installs it)";
        return false;
    }
    PageCodecKeying::registerPageCodec();
    const QByteArray name = QFile::encodeName(path);
    if (open.api->open(name.constData(), &open.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                       variant == 0 ? "unix" : nullptr)
        != SQLITE_OK) {
        *error = "cannot open the database";
        return false;
    }
    if (variant == 2)
        sqlite3_key(open.db, ourKey.constData(), ourKey.size());
    if (variant == 3)
        open.api->exec(open.db, cipherSetup, nullptr, nullptr, nullptr);
    return true;
}

bool openVariant(int variant, const QString& path, Open& open, benchmark::State& state)
{
    std::string error;
    if (openVariant(variant, path, open, &error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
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

// Medians of interleaved rounds, per variant.
struct Campaign
{
    std::array<double, 4> median{}; // seconds
    std::array<std::string, 4> error; // empty when the variant ran
    int rounds = 0;
};

// run(variant, &error) gives one measurement in seconds, or a negative value.
template <typename Run>
Campaign interleaved(int rounds, Run run)
{
    Campaign campaign;
    campaign.rounds = rounds;
    std::array<std::vector<double>, 4> samples;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 4; ++k) {
            const int variant = (round + k) % 4;
            if (!campaign.error[size_t(variant)].empty())
                continue;
            const double seconds = run(variant, &campaign.error[size_t(variant)]);
            if (seconds >= 0)
                samples[size_t(variant)].push_back(seconds);
        }
    }
    for (size_t v = 0; v < 4; ++v) {
        std::vector<double>& s = samples[v];
        if (s.empty())
            continue;
        std::sort(s.begin(), s.end());
        campaign.median[v] = s[s.size() / 2];
    }
    return campaign;
}

void report(benchmark::State& state, const Campaign& campaign)
{
    const auto variant = size_t(state.range(0));
    state.SetLabel(variantNames[variant]);
    if (!campaign.error[variant].empty()) {
        state.SkipWithError(campaign.error[variant].c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(campaign.median[variant]);
    state.counters["rounds"] = campaign.rounds;
    if (campaign.error[0].empty())
        state.counters["x_plain"] = campaign.median[variant] / campaign.median[0];
    if (campaign.error[3].empty())
        state.counters["x_sqlcipher"] = campaign.median[variant] / campaign.median[3];
}

// 100,000 rows in one transaction into a new file: open, insert, commit, close.
double insertOnce(int variant, std::string* error)
{
    static int n = 0;
    const QString path = workFolder().filePath(QStringLiteral("insert-%1-%2.db").arg(variant).arg(n++));
    QFile::remove(path);
    QElapsedTimer timer;
    timer.start();
    {
        Open open;
        if (!openVariant(variant, path, open, error))
            return -1;
        if (!insertRows(open, 100000, 64)) {
            *error = "insert failed";
            return -1;
        }
    }
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    QFile::remove(path);
    return seconds;
}

void BM_Insert100k(benchmark::State& state)
{
    static const Campaign campaign = interleaved(15, insertOnce);
    report(state, campaign);
}
BENCHMARK(BM_Insert100k)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A 50 MB table, made once per variant.
QString scanDatabase(int variant, std::string* error)
{
    const QString path = workFolder().filePath(QStringLiteral("scan-%1.db").arg(variant));
    if (!QFile::exists(path)) {
        Open open;
        if (!openVariant(variant, path, open, error))
            return QString();
        if (!insertRows(open, 50000, 1032)) {
            *error = "cannot make the 50 MB table";
            return QString();
        }
    }
    return path;
}

QString scanDatabase(int variant, benchmark::State& state)
{
    std::string error;
    const QString path = scanDatabase(variant, &error);
    if (path.isEmpty())
        state.SkipWithError(error.c_str());
    return path;
}

// A full scan on a fresh connection (an empty page cache, the file in the OS cache).
double scanOnce(int variant, std::string* error)
{
    const QString path = scanDatabase(variant, error);
    if (path.isEmpty())
        return -1;
    QElapsedTimer timer;
    timer.start();
    Open open;
    if (!openVariant(variant, path, open, error))
        return -1;
    sqlite3_stmt* scan = nullptr;
    open.api->prepare(open.db, "SELECT sum(length(data)) FROM t", -1, &scan, nullptr);
    const bool ok = open.api->step(scan) == SQLITE_ROW && open.api->columnInt64(scan, 0) >= 50000000;
    open.api->finalize(scan);
    open.api->close(open.db);
    open.db = nullptr;
    if (!ok) {
        *error = "scan failed";
        return -1;
    }
    return double(timer.nsecsElapsed()) * 1e-9;
}

void BM_Scan50MB(benchmark::State& state)
{
    static const Campaign campaign = [] {
        for (int variant = 0; variant < 4; ++variant) {
            std::string error;
            scanOnce(variant, &error); // makes the file and warms the OS cache
        }
        return interleaved(31, scanOnce);
    }();
    report(state, campaign);
    std::string error;
    const QString path = scanDatabase(int(state.range(0)), &error);
    if (!path.isEmpty())
        state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}
BENCHMARK(BM_Scan50MB)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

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

} // namespace
