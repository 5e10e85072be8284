// A configuration image of 25,000 rows (the chair-value program, three
// nodes and a long event log): System::writeToFile (dictionary, one keyed
// transaction, the copy over the target) and KivoKCI::readTables of the
// file. The file parts (KivoKCI writeTables + saveAs, readTables) run beside
// the same inserts and row maps on a plain SQLite file without the page codec.
// Goals: writeToFile under 200 ms, readTables under 100 ms, keyed file
// parts at most 1.5 x plain.
#include "KivoCommon/files/DocumentValues.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/system/System.h"
#include "sqlext/Statement.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Total for the whole image, not for the log alone: the log is sized to fill what the other tables
// leave.
constexpr int kRows = 25000;

// Each value of the hash is taken as one table's list of rows. An empty table, or a value that is
// not a list, adds nothing.
int rowCount(const QVariantHash& tables)
{
    int rows = 0;
    for (const QVariant& table : tables)
        rows += table.toList().size();
    return rows;
}

// Builds the record from i alone, so every run gets the same log. The two data bytes are i with
// the low byte first: i = 258 gives {2, 1} and code 1 + 258 % 6 = 1.
Kivo::EventLogRecord logRecord(int i)
{
    Kivo::EventLogRecord record;
    record.seconds = 400000000u + uint32_t(i);
    record.code = uint8_t(1 + i % 6);
    record.hardwareVariant = 108;
    record.serial = 52001;
    record.clockSet = true;
    record.data = {uint8_t(i), uint8_t(i >> 8)};
    return record;
}

// Input shared by all the benchmarks here. The keyed and the plain side both work from the one
// tables snapshot, so their times compare the same rows.
struct Fixture
{
    std::shared_ptr<Kivo::System> system;
    QVariantHash tables;
    QTemporaryDir dir;
    QString keyedPath;
    QString plainPath;
    QByteArray schema;
};

// Built on the first call and then reused. The benchmarks call it before their timing loop, so the
// set-up is not in any measured time.
Fixture* fixture()
{
    static Fixture* made = [] {
        auto f = new Fixture;
        KivoTest::sampleQdx();
        f->system = Kivo::System::create();
        f->system->setParameterSet(KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable()));
        for (uint8_t id = 1; id <= 3; ++id) {
            Kivo::NodeIdentity identity;
            identity.nodeId = id;
            identity.serial = 1000u + id;
            auto versions = std::make_shared<Kivo::AppVersions>();
            versions->hardwareVariant = 108;
            versions->applications.resize(4);
            f->system->addNode(std::make_shared<Kivo::Node>(identity, versions));
        }
        // Counted once the parameter set and the nodes are in, but before the log. With 4,000 such
        // rows the loop below makes 21,000 records; with kRows or more it makes none.
        const int others = rowCount(f->system->toDict());
        std::vector<std::shared_ptr<Kivo::SystemLog>> log;
        for (int i = 0; i < kRows - others; ++i)
            log.push_back(std::make_shared<Kivo::SystemLog>(logRecord(i), kRows - i));
        f->system->setEventLog(std::move(log), false);
        // Taken again because the count above was made from a dictionary without the log.
        f->tables = f->system->toDict();
        f->keyedPath = f->dir.filePath(QStringLiteral("keyed.kci"));
        f->plainPath = f->dir.filePath(QStringLiteral("plain.db"));
        KivoKCI resources; // registers the schema resource
        QFile script(QStringLiteral(":/kci.sql"));
        script.open(QIODevice::ReadOnly);
        f->schema = script.readAll();
        return f;
    }();
    return made;
}

// The plain file: SQLite's own "unix" VFS, never through the codec.
struct PlainConnection
{
    // With fresh set, an old file is removed and a new one created; otherwise the file is opened
    // read-only and must already exist.
    PlainConnection(const QString& path, bool fresh)
    {
        // Tables left by the previous iteration would collide with the schema script and keep
        // their rows.
        if (fresh)
            QFile::remove(path);
        const int flags = fresh ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, "unix");
    }
    ~PlainConnection() { sqlite3_close_v2(db); }
    // The destructor closes db, so a copy would close the same handle twice.
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;
    sqlite3* db = nullptr;
};

void writePlain(const Fixture& f)
{
    PlainConnection plain(f.plainPath, true);
    sqlite3_exec(plain.db, f.schema.constData(), nullptr, nullptr, nullptr);
    // One transaction for all the tables; without it SQLite would commit every insert on its own
    // and the disk syncs would dominate the time.
    sqlite3_exec(plain.db, "BEGIN", nullptr, nullptr, nullptr);
    for (auto it = f.tables.cbegin(); it != f.tables.cend(); ++it) {
        const QVariantList rows = it.value().toList();
        // The column names come from the first row, so an empty table has nothing to build a
        // statement from.
        if (rows.isEmpty())
            continue;
        // The order of a hash's keys is arbitrary, so it is fixed once here; the values are then
        // looked up by name and land in the right column for every row.
        const QStringList columns = rows.first().toHash().keys();
        // Three columns a, b, c give "?,?," plus the final "?", so the statement ends in (a,b,c)
        // VALUES (?,?,?).
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3?)")
                                .arg(it.key(), columns.join(QLatin1Char(',')),
                                     QStringLiteral("?,").repeated(columns.size() - 1));
        Statement insert(plain.db, sql.toUtf8());
        for (const QVariant& value : rows) {
            const QVariantHash row = value.toHash();
            // SQLite numbers its parameters from 1, the list its columns from 0.
            for (int c = 0; c < columns.size(); ++c)
                DocumentValues::bind(insert, c + 1, row.value(columns.at(c)));
            insert.step();
            // Makes the prepared statement ready for the next row, so each table's SQL is compiled
            // only once.
            insert.reset();
        }
    }
    sqlite3_exec(plain.db, "COMMIT", nullptr, nullptr, nullptr);
}

// Times the dictionary and the file work together; BM_KciWriteTablesKeyed leaves the dictionary
// out, so the difference between the two is roughly its cost.
void BM_KciWriteToFile(benchmark::State& state)
{
    Fixture& f = *fixture();
    for (auto _ : state) {
        if (!f.system->writeToFile(f.keyedPath)) {
            state.SkipWithError("the write failed");
            return;
        }
    }
    state.counters["rows"] = rowCount(f.tables);
}
BENCHMARK(BM_KciWriteToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The file part of the write alone (the dictionary made once): the keyed
// scratch database and its copy over the target.
void BM_KciWriteTablesKeyed(benchmark::State& state)
{
    Fixture& f = *fixture();
    for (auto _ : state) {
        // Made anew in each iteration, so its construction and destruction are part of the
        // measured time.
        KivoKCI image;
        if (!image.writeTables(f.tables) || !image.saveAs(f.keyedPath)) {
            state.SkipWithError("the write failed");
            return;
        }
    }
    state.counters["rows"] = rowCount(f.tables);
}
BENCHMARK(BM_KciWriteTablesKeyed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The baseline for BM_KciWriteTablesKeyed: the same rows, with the file recreated in every
// iteration.
void BM_KciWritePlainSqlite(benchmark::State& state)
{
    Fixture& f = *fixture();
    for (auto _ : state)
        writePlain(f);
    state.counters["rows"] = rowCount(f.tables);
}
BENCHMARK(BM_KciWritePlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KciReadTables(benchmark::State& state)
{
    Fixture& f = *fixture();
    // Written here, outside the timing, so this benchmark also works when a filter runs it alone.
    f.system->writeToFile(f.keyedPath);
    int rows = 0;
    for (auto _ : state) {
        KivoKCI image(f.keyedPath);
        QVariantHash tables;
        if (!image.readTables(tables)) {
            state.SkipWithError("the read failed");
            return;
        }
        // Counted from what was read, not from the fixture, so the counter shows what the file
        // really returned.
        rows = rowCount(tables);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_KciReadTables)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same statements and row maps over the plain file.
void BM_KciReadPlainSqlite(benchmark::State& state)
{
    Fixture& f = *fixture();
    writePlain(f);
    int rows = 0;
    for (auto _ : state) {
        PlainConnection plain(f.plainPath, false);
        // The sum runs over the tables of one iteration; without the reset, three iterations of
        // 25,000 rows would report 75,000.
        rows = 0;
        // Only the table names are used from the fixture; the rows come from the file.
        for (auto it = f.tables.cbegin(); it != f.tables.cend(); ++it) {
            Statement select(plain.db, QStringLiteral("SELECT * FROM %1").arg(it.key()).toUtf8());
            QStringList names;
            // The names are converted once per table rather than once per row.
            for (int c = 0; c < select.columnCount(); ++c)
                names << DocumentValues::camelCase(QString::fromUtf8(sqlite3_column_name(select.handle(), c)));
            QVariantList read;
            while (select.step()) {
                QVariantHash row;
                // Result columns count from 0, unlike the parameters bound in writePlain.
                for (int c = 0; c < names.size(); ++c)
                    row.insert(names.at(c), DocumentValues::read(select, c));
                read.append(row);
            }
            rows += read.size();
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_KciReadPlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
