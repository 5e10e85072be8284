// Fuzzes opening a configuration image into a system and turning the system
// back into the tables a save writes: the rows of every table with values of
// any kind (integers where blobs belong, short or long stamps, texts for
// numbers, unknown node ids, log types and sort orders), in the current
// layout or an older one. Nothing may crash, hang, read out of bounds or
// allocate by a stored count.
// The images are new documents kept for the whole run, one per layout with
// that layout's schema made once: each input is written into its layout's
// image inside a transaction, opened from there and rolled back, so no file
// is written, copied or keyed and no schema changed per input (a schema
// change and its rollback would make SQLite parse the schema and prepare
// every statement again; the page format has fuzz_keyed_database of its
// own, the writer's SQL its tests).
// A table without a key takes every row, so its rows go in together, up to
// kLargestChunk per statement, in the input's order: each step of an insert
// opens and closes a cursor and builds its record buffer anew, which cost
// more than the row. A keyed table's rows go one by one, each left out alone
// when its key is taken or no integer. The image holds the same rows either
// way: a table's row ids follow its own rows, not the other tables'.
// Input: byte 0 the layout (bit 0 meta as (id, value), bit 1 without the
// optional tables, bit 2 without error_state); then rows: a byte picking the
// table (mod 11), then per column a kind byte (mod 5: NULL, 64-bit integer,
// real, text, blob) and its bytes (8 for numbers, little-endian; a length
// byte and the bytes for text and blob). A row cut short keeps NULL.
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/system/System.h"


#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Table
{
    const char* name;
    bool keyed; // an integer primary key, which refuses a row
    std::vector<const char*> columns;
};

const Table tables[] = {
    {"scalar", true, {"id", "value"}},
    {"blob", true, {"id", "value"}},
    {"meta", true, {"key", "value"}},
    {"node",
     true,
     {"node_id", "name_hw_variant", "name_module_key", "manufacture_year", "manufacture_month", "serial",
      "module_type", "vi_module_key", "module_description", "vi_hw_variant", "hw_version_major", "hw_version_minor",
      "cpu_index", "app_slots_used", "current_running_app"}},
    {"firmware",
     false,
     {"node_id", "slot", "fug_version", "supports_fug", "app_id", "sw_version_major", "sw_version_minor",
      "sw_version_rev", "sw_version_build", "uncommitted", "not_production_release", "time_stamp"}},
    {"assets",
     false,
     {"node_id", "slot", "app_id", "sw_version_major", "sw_version_minor", "sw_version_rev", "sw_version_build",
      "uncommitted", "not_production_release", "time_stamp"}},
    {"angle_sensor",
     false,
     {"node_id", "port_prefix", "protocol_version", "sw_version_major", "sw_version_minor", "sw_version_revision",
      "not_production_release", "hw_variant", "hw_version_major", "hw_version_minor", "manufacture_year",
      "manufacture_month", "serial"}},
    {"error_state", false, {"node_address", "extra", "code", "subcode"}},
    {"event_log",
     false,
     {"log_type", "sort_order", "hw_variant", "module_key", "manufacture_year", "manufacture_month", "serial", "code",
      "subcode", "time_stamp", "state", "event_specific"}},
    {"statistic", false, {"stat_id", "value"}},
    {"hw_parameters", false, {"id", "node_id", "value"}},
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

enum Kind { Null, Integer, Real, Text, Blob };

// One value of the input; the bytes of a text or blob stay in the input.
struct Value
{
    Kind kind = Null;
    uint64_t bits = 0;
    const char* bytes = nullptr;
    int length = 0;
};

Value takeValue(Input& in)
{
    Value value;
    value.kind = Kind(in.byte() % 5);
    if (value.kind == Integer || value.kind == Real) {
        value.bits = in.word();
    } else if (value.kind == Text || value.kind == Blob) {
        const size_t wanted = in.byte(); // before the rest is measured
        const size_t length = std::min<size_t>(wanted, in.size - std::min(in.at, in.size));
        value.bytes = reinterpret_cast<const char*>(in.data + std::min(in.at, in.size));
        value.length = int(length);
        in.at += length;
    }
    return value;
}

// The input outlives the step, and every parameter is bound before each step.
void bind(sqlite3_stmt* statement, int index, const Value& value)
{
    switch (value.kind) {
    case Integer:
        sqlite3_bind_int64(statement, index, sqlite3_int64(value.bits));
        break;
    case Real: {
        double real = 0;
        std::memcpy(&real, &value.bits, sizeof real);
        sqlite3_bind_double(statement, index, real);
        break;
    }
    case Text:
        sqlite3_bind_text(statement, index, value.bytes, value.length, SQLITE_STATIC);
        break;
    case Blob:
        sqlite3_bind_blob(statement, index, value.length ? value.bytes : "", value.length, SQLITE_STATIC);
        break;
    case Null:
        sqlite3_bind_null(statement, index);
        break;
    }
}

constexpr size_t kTableCount = sizeof tables / sizeof tables[0];
constexpr int kLayoutCount = 8; // the three bits of byte 0
// Inserts of 1, 2, 4 … kLargestChunk rows: any number of rows goes in with
// a statement per set bit and per kLargestChunk.
constexpr int kChunkSizes = 6;
constexpr size_t kLargestChunk = size_t(1) << (kChunkSizes - 1);

// The new image the inputs of one layout are written into, its schema
// altered once for the layout, with the insert statements of each table kept
// for the run (one row for a keyed table, 1 to kLargestChunk rows for the
// others; none for a table the layout dropped: its values still pass).
// Thread affinity: the fuzzing thread.
class ScratchImage : public KivoKCI
{
public:
    explicit ScratchImage(uint8_t layout)
    {
        // Only this connection ever opens the scratch file: holding its lock
        // spares every input's first statement the check of the file's
        // change counter (a read and decode of page 1).
        exec("PRAGMA locking_mode = EXCLUSIVE;");
        if (layout & 1)
            exec("ALTER TABLE meta RENAME COLUMN key TO id;");
        if (layout & 2)
            exec("DROP TABLE assets; DROP TABLE angle_sensor; DROP TABLE hw_parameters; DROP TABLE statistic;");
        if (layout & 4)
            exec("DROP TABLE error_state;");
        for (size_t table = 0; table < kTableCount; ++table) {
            for (int chunk = 0; chunk < (tables[table].keyed ? 1 : kChunkSizes); ++chunk)
                m_inserts[table][chunk] = prepareInsert(tables[table], size_t(1) << chunk);
        }
    }
    ~ScratchImage() override
    {
        for (auto& statements : m_inserts) {
            for (sqlite3_stmt* statement : statements)
                sqlite3_finalize(statement);
        }
    }
    sqlite3* db() const { return connection(); }
    bool exec(const char* sql) const { return sqlite3_exec(db(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool hasTable(size_t table) const { return m_inserts[table][0] != nullptr; }
    // The insert of that many rows (1 for a keyed table, else a power of two
    // up to kLargestChunk), reset; null when the layout has no such table.
    sqlite3_stmt* insert(size_t table, size_t rows)
    {
        int chunk = 0;
        while ((size_t(1) << chunk) < rows)
            ++chunk;
        sqlite3_stmt* statement = m_inserts[table][chunk];
        if (statement)
            sqlite3_reset(statement);
        return statement;
    }
    // The values of the rows of an unkeyed table not written yet, kept for
    // the run so that an input allocates none.
    std::vector<Value>& pending(size_t table) { return m_pending[table]; }

private:
    sqlite3_stmt* prepareInsert(const Table& table, size_t rows) const
    {
        // A row whose key is taken is left out either way; ignoring it
        // spares the failed statement's error and its undo.
        QByteArray sql = QByteArray("INSERT OR IGNORE INTO ") + table.name + " VALUES ";
        for (size_t r = 0; r < rows; ++r) {
            sql += r ? ",(" : "(";
            for (size_t c = 0; c < table.columns.size(); ++c)
                sql += c ? ",?" : "?";
            sql += ")";
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        return statement;
    }

    sqlite3_stmt* m_inserts[kTableCount][kChunkSizes] = {};
    std::vector<Value> m_pending[kTableCount];
};

// The image of an input's layout, made on first use.
ScratchImage& imageFor(uint8_t layout)
{
    static std::unique_ptr<ScratchImage> images[kLayoutCount];
    std::unique_ptr<ScratchImage>& image = images[layout % kLayoutCount];
    if (!image)
        image = std::make_unique<ScratchImage>(layout % kLayoutCount);
    return *image;
}

// The rows of an unkeyed table the input held, in its order.
void writePending(ScratchImage& image, size_t table)
{
    std::vector<Value>& values = image.pending(table);
    const size_t columns = tables[table].columns.size();
    size_t at = 0;
    for (size_t rows = values.size() / columns; rows > 0;) {
        size_t chunk = kLargestChunk;
        while (chunk > rows)
            chunk /= 2;
        sqlite3_stmt* statement = image.insert(table, chunk);
        if (!statement)
            std::abort(); // the one-row insert was prepared, so every size must be
        for (size_t v = 0; v < chunk * columns; ++v)
            bind(statement, int(v + 1), values[at + v]);
        sqlite3_step(statement);
        at += chunk * columns;
        rows -= chunk;
    }
    values.clear();
}

// The input's rows, inside the transaction the caller opened.
void writeRows(ScratchImage& image, Input& in)
{
    for (int rows = 0; rows < kMaxRows && !in.atEnd(); ++rows) {
        const size_t table = in.byte() % kTableCount;
        const size_t columns = tables[table].columns.size();
        if (!image.hasTable(table)) {
            for (size_t c = 0; c < columns; ++c)
                (void)takeValue(in);
        } else if (tables[table].keyed) {
            sqlite3_stmt* statement = image.insert(table, 1);
            for (size_t c = 0; c < columns; ++c)
                bind(statement, int(c + 1), takeValue(in));
            sqlite3_step(statement); // a key that is taken or no integer leaves the row out
        } else {
            std::vector<Value>& values = image.pending(table);
            for (size_t c = 0; c < columns; ++c)
                values.push_back(takeValue(in));
        }
    }
    for (size_t table = 0; table < kTableCount; ++table) {
        if (!tables[table].keyed && image.hasTable(table))
            writePending(image, table);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KivoFuzz::prepareProcess();
    Input in{data, size};
    ScratchImage& image = imageFor(in.byte());
    if (!image.isValid() || !image.exec("BEGIN;"))
        std::abort();
    writeRows(image, in);
    {
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        if (system->open(image))
            (void)system->toDict();
    }
    // The rows go again, the layout's schema stays for its next input.
    if (!image.exec("ROLLBACK;"))
        std::abort();
    return 0;
}
