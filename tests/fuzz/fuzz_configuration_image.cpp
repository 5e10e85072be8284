// Fuzzes opening a configuration image into a system and saving it again:
// the rows of every table with values of any kind (integers where blobs
// belong, short or long stamps, texts for numbers, unknown node ids, log
// types and sort orders), in the current layout or an older one. Nothing may
// crash, hang, read out of bounds or allocate by a stored count.
// Input: byte 0 the layout (bit 0 meta as (id, value), bit 1 without the
// optional tables, bit 2 without error_state); then rows: a byte picking the
// table (mod 11), then per column a kind byte (mod 5: NULL, 64-bit integer,
// real, text, blob) and its bytes (8 for numbers, little-endian; a length
// byte and the bytes for text and blob). A row cut short keeps NULL.
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "KivoCommon/files/DocumentKey.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/files/PageCodecKeying.h"
#include "KivoCommon/system/System.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Table
{
    const char* name;
    std::vector<const char*> columns;
};

const Table tables[] = {
    {"scalar", {"id", "value"}},
    {"blob", {"id", "value"}},
    {"meta", {"key", "value"}},
    {"node",
     {"node_id", "name_hw_variant", "name_module_key", "manufacture_year", "manufacture_month", "serial",
      "module_type", "vi_module_key", "module_description", "vi_hw_variant", "hw_version_major", "hw_version_minor",
      "cpu_index", "app_slots_used", "current_running_app"}},
    {"firmware",
     {"node_id", "slot", "fug_version", "supports_fug", "app_id", "sw_version_major", "sw_version_minor",
      "sw_version_rev", "sw_version_build", "uncommitted", "not_production_release", "time_stamp"}},
    {"assets",
     {"node_id", "slot", "app_id", "sw_version_major", "sw_version_minor", "sw_version_rev", "sw_version_build",
      "uncommitted", "not_production_release", "time_stamp"}},
    {"angle_sensor",
     {"node_id", "port_prefix", "protocol_version", "sw_version_major", "sw_version_minor", "sw_version_revision",
      "not_production_release", "hw_variant", "hw_version_major", "hw_version_minor", "manufacture_year",
      "manufacture_month", "serial"}},
    {"error_state", {"node_address", "extra", "code", "subcode"}},
    {"event_log",
     {"log_type", "sort_order", "hw_variant", "module_key", "manufacture_year", "manufacture_month", "serial", "code",
      "subcode", "time_stamp", "state", "event_specific"}},
    {"statistic", {"stat_id", "value"}},
    {"hw_parameters", {"id", "node_id", "value"}},
};
constexpr int kMaxRows = 4096;

struct Input
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool atEnd() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint64_t word()
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value |= uint64_t(byte()) << (8 * i);
        return value;
    }
};

// One value of the input, bound to the statement when there is one.
void takeValue(Input& in, sqlite3_stmt* statement, int index)
{
    const int kind = in.byte() % 5;
    if (kind == 1 || kind == 2) {
        const uint64_t bits = in.word();
        double real = 0;
        std::memcpy(&real, &bits, sizeof real);
        if (statement && kind == 1)
            sqlite3_bind_int64(statement, index, sqlite3_int64(bits));
        else if (statement)
            sqlite3_bind_double(statement, index, real);
        return;
    }
    if (kind == 3 || kind == 4) {
        const size_t wanted = in.byte(); // before the rest is measured
        const size_t length = std::min<size_t>(wanted, in.size - std::min(in.at, in.size));
        const char* bytes = reinterpret_cast<const char*>(in.data + std::min(in.at, in.size));
        in.at += length;
        if (statement && kind == 3)
            sqlite3_bind_text(statement, index, bytes, int(length), SQLITE_TRANSIENT);
        else if (statement)
            sqlite3_bind_blob(statement, index, length ? bytes : "", int(length), SQLITE_TRANSIENT);
        return;
    }
    if (statement)
        sqlite3_bind_null(statement, index);
}

QByteArray schema()
{
    KivoKCI registersTheResources;
    QFile script(QStringLiteral(":/kci.sql"));
    if (!script.open(QIODevice::ReadOnly))
        std::abort();
    return script.readAll();
}

bool writeImage(const QString& path, Input& in)
{
    static const QByteArray schemaText = schema();
    QFile::remove(path);
    sqlite3* db = nullptr;
    bool ok = PageCodecKeying::registerPageCodec() == SQLITE_OK
              && sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr) == SQLITE_OK
              && PageCodecKeying::key(db, DocumentKey::keyText()) == SQLITE_OK
              && sqlite3_exec(db, schemaText.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const uint8_t layout = in.byte();
    if (ok && (layout & 1))
        sqlite3_exec(db, "ALTER TABLE meta RENAME COLUMN key TO id;", nullptr, nullptr, nullptr);
    if (ok && (layout & 2))
        sqlite3_exec(db, "DROP TABLE assets; DROP TABLE angle_sensor; DROP TABLE hw_parameters; DROP TABLE statistic;",
                     nullptr, nullptr, nullptr);
    if (ok && (layout & 4))
        sqlite3_exec(db, "DROP TABLE error_state;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (int rows = 0; ok && rows < kMaxRows && !in.atEnd(); ++rows) {
        const Table& table = tables[in.byte() % (sizeof tables / sizeof tables[0])];
        QByteArray sql = QByteArray("INSERT INTO ") + table.name + " VALUES (";
        for (size_t c = 0; c < table.columns.size(); ++c)
            sql += c ? ",?" : "?";
        sql += ")";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            for (size_t c = 0; c < table.columns.size(); ++c)
                takeValue(in, nullptr, int(c + 1)); // a dropped table: its bytes still pass
            continue;
        }
        for (size_t c = 0; c < table.columns.size(); ++c)
            takeValue(in, statement, int(c + 1));
        sqlite3_step(statement); // a row a key refuses is left out
        sqlite3_finalize(statement);
    }
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = KivoFuzz::scratchFolder() + QStringLiteral("/image.kci");
    static const QString copy = KivoFuzz::scratchFolder() + QStringLiteral("/copy.kci");
    Input in{data, size};
    if (writeImage(path, in)) {
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        system->openFile(path);
        system->writeToFile(copy);
    }
    QFile::remove(path);
    QFile::remove(copy);
    return 0;
}
