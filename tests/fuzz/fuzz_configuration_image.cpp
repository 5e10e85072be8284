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
// Input: byte 0 the layout (bit 0 meta as (id, value), bit 1 without the
// optional tables, bit 2 without error_state); then rows: a byte picking the
// table (mod 11), then per column a kind byte (mod 5: NULL, 64-bit integer,
// real, text, blob) and its bytes (8 for numbers, little-endian; a length
// byte and the bytes for text and blob). A row cut short keeps NULL.
#include "tests/fuzz/support/FuzzEnvironment.h"
#include "tests/fuzz/support/FuzzInput.h"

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

using Input = KivoFuzz::FuzzInput;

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
        // The input outlives the row's step, and every use of the insert clears its bindings first.
        if (statement && kind == 3)
            sqlite3_bind_text(statement, index, bytes, int(length), SQLITE_STATIC);
        else if (statement)
            sqlite3_bind_blob(statement, index, length ? bytes : "", int(length), SQLITE_STATIC);
        return;
    }
    // NULL: what clearing the bindings left there.
}

constexpr size_t kTableCount = sizeof tables / sizeof tables[0];
constexpr int kLayoutCount = 8; // the three bits of byte 0

// The new image the inputs of one layout are written into, its schema
// altered once for the layout, with one insert statement per table kept for
// the run (none for a table the layout dropped: its values still pass).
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
            // A row whose key is taken is left out either way; ignoring it
            // spares the failed statement's error and its undo.
            QByteArray sql = QByteArray("INSERT OR IGNORE INTO ") + tables[table].name + " VALUES (";
            for (size_t c = 0; c < tables[table].columns.size(); ++c)
                sql += c ? ",?" : "?";
            sql += ")";
            if (sqlite3_prepare_v3(db(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_inserts[table], nullptr)
                != SQLITE_OK) {
                sqlite3_finalize(m_inserts[table]);
                m_inserts[table] = nullptr;
            }
        }
        // Kept too: exec would parse them again for every input.
        sqlite3_prepare_v3(db(), "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &m_begin, nullptr);
        sqlite3_prepare_v3(db(), "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &m_rollback, nullptr);
    }
    ~ScratchImage() override
    {
        for (sqlite3_stmt* statement : m_inserts)
            sqlite3_finalize(statement);
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_rollback);
    }
    sqlite3* db() const { return connection(); }
    bool exec(const char* sql) const { return sqlite3_exec(db(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool begin() { return run(m_begin); }
    bool rollback() { return run(m_rollback); }
    // The table's insert, reset; null when the layout has no such table.
    sqlite3_stmt* insert(size_t table)
    {
        sqlite3_stmt* statement = m_inserts[table];
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
        return statement;
    }

private:
    static bool run(sqlite3_stmt* statement)
    {
        const bool done = statement && sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return done;
    }

    sqlite3_stmt* m_inserts[kTableCount] = {};
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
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

// The input's rows, inside the transaction the caller opened.
void writeRows(ScratchImage& image, Input& in)
{
    for (int rows = 0; rows < kMaxRows && !in.atEnd(); ++rows) {
        const size_t table = in.byte() % kTableCount;
        sqlite3_stmt* statement = image.insert(table);
        for (size_t c = 0; c < tables[table].columns.size(); ++c)
            takeValue(in, statement, int(c + 1));
        if (statement)
            sqlite3_step(statement); // a key that is taken or no integer leaves the row out
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KivoFuzz::prepareProcess();
    Input in{data, size};
    ScratchImage& image = imageFor(in.byte());
    if (!image.isValid() || !image.begin())
        std::abort();
    writeRows(image, in);
    {
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        if (system->open(image))
            (void)system->toDict();
    }
    // The rows go again, the layout's schema stays for its next input.
    if (!image.rollback())
        std::abort();
    return 0;
}
