// store_size over 5,000 scalars and 200 blobs, on a metadata connection with
// 5,000 parameters spread over 20 NAPIs.
#include "sqlext/Database.h"
#include "sqlext/KivoSqlExtension.h"
#include "sqlext/NapiTableCodec.h"
#include "sqlext/Statement.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Fills the tables inside one transaction, from the begin that ends the schema script to the
// commit at the end; otherwise each of the 15,000 inserts in the parameter loop would be a
// transaction of its own.
Database storeDatabase()
{
    registerKivoSqlExtension();
    Database db = Database::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
    db.execute(QStringLiteral("create table metaparameter (parameter_id integer, data_type text, profiled integer);"
                              "create table napi (id integer primary key, type integer, version integer);"
                              "create table param_napi (parameter_id integer, napi_id integer);"
                              "create temp table param (id integer, value);"
                              "begin;"));
    KivoSql::NapiTable table{1, {{}}};
    for (int n = 0; n < 20; ++n) {
        // Ids 1 to 20 get types 16 to 35, and the same types go into the table stored as a blob
        // below, so metadata and store agree.
        db.execute(QStringLiteral("insert into napi values (%1, %2, 1);").arg(n + 1).arg(n + 16));
        table.vectors[0].push_back({uint8_t(n + 16), 1});
    }
    Statement meta(db, QStringLiteral("insert into metaparameter values (?, 'Integer', ?);"));
    Statement link(db, QStringLiteral("insert into param_napi values (?, ?);"));
    Statement scalar(db, QStringLiteral("insert into param values (?, ?);"));
    for (int i = 0; i < 5000; ++i) {
        const int base = 0x1000 + i;
        const bool profiled = i % 3 == 0;
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        meta.reset();
        meta.bindInt64(1, base);
        meta.bindInt64(2, profiled);
        meta.step();
        link.reset();
        link.bindInt64(1, base);
        link.bindInt64(2, 1 + i % 20);
        link.step();
        scalar.reset();
        // The top byte is 1 for an unprofiled parameter and cycles through 1 to 8 for profiled
        // ones: i = 3 gives 0x04001003, i = 4 gives 0x01001004. The base stays below 24 bits, so
        // the two parts never overlap.
        scalar.bindInt64(1, (int64_t(profiled ? 1 + i % 8 : 1) << 24) | base);
        scalar.bindInt64(2, i);
        scalar.step();
    }
    // 199 blobs of 100 to 1090 bytes; the encoded NAPI table after the loop is the 200th, under an
    // id outside this range.
    for (int i = 0; i < 199; ++i) {
        scalar.reset();
        scalar.bindInt64(1, 0x01800100 + i);
        scalar.bindBlob(2, QByteArray(100 + i * 5, 'b'));
        scalar.step();
    }
    scalar.reset();
    scalar.bindInt64(1, 0x01800006);
    scalar.bindBlob(2, KivoSql::NapiTableCodec::encode(table));
    scalar.step();
    db.execute(QStringLiteral("commit;"));
    return db;
}

void BM_StoreSize(benchmark::State& state)
{
    const Database db = storeDatabase();
    Statement query(db, QStringLiteral("select store_size(id, value) as size from param;"));
    for (auto _ : state) {
        // Without the reset the next step would not compute the result again.
        query.reset();
        if (!query.step())
            state.SkipWithError("no result");
        benchmark::DoNotOptimize(query.columnText(0));
    }
}

} // namespace

BENCHMARK(BM_StoreSize)->Unit(benchmark::kMillisecond);
