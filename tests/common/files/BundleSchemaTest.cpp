// The bundle file's schema (kcb.sql) is an on-disk format shared with other
// installations: every column with its declared type, and the constraints
// that keep a written bundle readable.
#include "tests/common/files/DocumentSupport.h"

#include "KivoCommon/files/KivoKCB.h"

#include <sqlite3.h>

namespace {

// A new bundle whose connection the probes may use directly.
class Bundle : public KivoKCB
{
public:
    // Runs the statements in the string until one fails and hands back that one's code, or
    // SQLITE_OK when none does. The probes compare with extended codes such as
    // SQLITE_CONSTRAINT_CHECK (275 = 19 + 256), so they hold only on a connection that has
    // extended result codes turned on; otherwise a refusal would be a plain 19.
    int exec(const char* sql) { return sqlite3_exec(connection(), sql, nullptr, nullptr, nullptr); }
};

struct Column
{
    const char* table;
    const char* column;
    const char* type;
    // The declared flag, not whether NULL can be stored: config.id is false although it is the
    // key, because an INTEGER PRIMARY KEY column needs no NOT NULL. The two-column keys of blob
    // and scalar report true.
    bool notNull;
    int primaryKey; // position in the primary key, 0 when not part of it
};

// As the file format has it, in column order.
const Column bundleColumns[] = {
    {"blob", "id", "INTEGER", true, 1},
    {"blob", "value", "BLOB", false, 0},
    {"blob", "config_id", "INTEGER", true, 2},
    {"config", "id", "INTEGER", false, 1},
    {"config", "slot", "INTEGER", false, 0},
    {"config", "name", "BLOB", false, 0},
    {"firmware2", "id", "INTEGER", false, 1},
    {"firmware2", "app", "INTEGER", true, 0},
    {"firmware2", "major", "INTEGER", true, 0},
    {"firmware2", "minor", "INTEGER", true, 0},
    {"firmware2", "rev", "INTEGER", true, 0},
    {"firmware2", "build", "INTEGER", true, 0},
    {"firmware2", "start_addr", "INTEGER", true, 0},
    {"firmware2", "type", "INTEGER", true, 0},
    {"firmware2", "upgrade_type", "INTEGER", true, 0},
    {"firmware2", "eng_sample", "INTEGER", true, 0},
    {"firmware2", "image", "BLOB", true, 0},
    {"firmware_module", "id", "INTEGER", false, 1},
    {"meta", "key", "INTEGER", false, 1},
    {"meta", "value", "BLOB", false, 0},
    {"requirement", "id", "INTEGER", false, 1},
    {"requirement", "hw_variant", "INTEGER", true, 0},
    {"requirement", "hw_version_min", "INTEGER", true, 0},
    {"requirement", "hw_version_max", "INTEGER", true, 0},
    {"requirement", "sw_major_min", "INTEGER", true, 0},
    {"requirement", "sw_minor_min", "INTEGER", true, 0},
    {"requirement", "sw_rev_min", "INTEGER", true, 0},
    {"requirement", "firmware_id", "INTEGER", true, 0},
    {"requirement", "firmware_module_id", "INTEGER", true, 0},
    {"scalar", "id", "INTEGER", true, 1},
    {"scalar", "value", "INTEGER", true, 0},
    {"scalar", "config_id", "INTEGER", true, 2},
};

QString describe(const QString& table, const QString& column, const QString& type, bool notNull, int primaryKey)
{
    const QString constraint = notNull ? QStringLiteral(" NOT NULL") : QString();
    return QStringLiteral("%1.%2 %3%4 pk%5").arg(table, column, type, constraint).arg(primaryKey);
}

// One configuration (id 0, slot 0), one image (0) in one set (0).
const char* const parents = "INSERT INTO config VALUES (0, 0, 'Indoor');"
                            "INSERT INTO firmware2 VALUES (0, 22, 1, 2, 3, 4, 4096, 2, 0, 0, x'789c0300000000');"
                            "INSERT INTO firmware_module VALUES (0);";

} // namespace

using BundleSchemaTest = DocumentTest;

// Reads the schema of a new bundle back from SQLite and compares it as one text with
// bundleColumns. An additional table or column adds a line, a missing one removes a line, and a
// changed type, flag or key position alters one, so each of them fails the test.
TEST_F(BundleSchemaTest, EveryColumnHasItsDeclaredTypeAndNothingElseIsThere)
{
    Bundle bundle;
    ASSERT_TRUE(bundle.isValid());
    QVariantList rows;
    // The order must be that of bundleColumns: tables by name in byte order, which puts firmware2
    // before firmware_module ('2' is 0x32, '_' is 0x5F), and columns by position. The type filter
    // leaves out indexes, and notnull is quoted because it is an SQL keyword.
    ASSERT_TRUE(bundle.selectRows(QStringLiteral("SELECT m.name AS tab, p.name AS col, p.type AS type, "
                                                 "p.\"notnull\" AS nn, p.pk AS pk FROM sqlite_master m, "
                                                 "pragma_table_info(m.name) p WHERE m.type = 'table' "
                                                 "ORDER BY m.name, p.cid"),
                                  rows));
    QStringList found;
    for (const QVariant& row : rows) {
        const QVariantHash r = row.toHash();
        found << describe(r.value("tab").toString(), r.value("col").toString(), r.value("type").toString(),
                          r.value("nn").toInt() != 0, r.value("pk").toInt());
    }
    QStringList expected;
    for (const Column& c : bundleColumns)
        expected << describe(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QString::fromLatin1(c.type),
                             c.notNull, c.primaryKey);
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(bundle.columnDeclaredType(QStringLiteral("firmware2"), QStringLiteral("start_addr")),
              QStringLiteral("INTEGER"));
}

// Rows a bundle must not hold are refused by the database itself: at the
// insert, or for references (deferred) at the commit.
TEST_F(BundleSchemaTest, ConstraintsRefuseRowsThatWouldNotReadBack)
{
    struct Probe
    {
        const char* name;
        const char* sql;
        int atInsert;
        // SQLITE_OK also after a refused insert: SQLite's default conflict handling undoes just
        // the failing statement and keeps the transaction open, so the parent rows can still be
        // committed.
        int atCommit;
    };
    // Accepted and refused values meet at the limits: slot 8 passes where 9 and -1 fail, and a
    // hardware range of 3 to 3 passes where 5 to 4 fails. The repeated slot comes with a new id,
    // so only the slot collides with the parent row. A NULL id in requirement makes SQLite assign
    // one.
    const Probe probes[] = {
        {"rows that keep every rule", "INSERT INTO config VALUES (1, 8, 'Outdoor');"
                                      "INSERT INTO scalar VALUES (16777232, -5, 1);"
                                      "INSERT INTO blob VALUES (25165830, x'00', 0);"
                                      "INSERT INTO blob VALUES (25165831, NULL, 1);"
                                      "INSERT INTO requirement VALUES (NULL, 10, 3, 3, 0, 0, 0, 0, 0);",
         SQLITE_OK, SQLITE_OK},
        {"slot 9", "INSERT INTO config VALUES (1, 9, 'x')", SQLITE_CONSTRAINT_CHECK, SQLITE_OK},
        {"slot -1", "INSERT INTO config VALUES (1, -1, 'x')", SQLITE_CONSTRAINT_CHECK, SQLITE_OK},
        {"a slot used twice", "INSERT INTO config VALUES (1, 0, 'x')", SQLITE_CONSTRAINT_UNIQUE, SQLITE_OK},
        {"lowest hardware version above the highest",
         "INSERT INTO requirement VALUES (NULL, 10, 5, 4, 0, 0, 0, 0, 0)", SQLITE_CONSTRAINT_CHECK, SQLITE_OK},
        {"an image of NULL", "INSERT INTO firmware2 VALUES (1, 22, 1, 2, 3, 4, 4096, 2, 0, 0, NULL)",
         SQLITE_CONSTRAINT_NOTNULL, SQLITE_OK},
        {"a scalar without value", "INSERT INTO scalar VALUES (16777232, NULL, 0)", SQLITE_CONSTRAINT_NOTNULL,
         SQLITE_OK},
        {"the same parameter twice in one configuration",
         "INSERT INTO scalar VALUES (16777232, 1, 0); INSERT INTO scalar VALUES (16777232, 2, 0)",
         SQLITE_CONSTRAINT_PRIMARYKEY, SQLITE_OK},
        {"a scalar of a missing configuration", "INSERT INTO scalar VALUES (16777232, 1, 7)", SQLITE_OK,
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"a blob of a missing configuration", "INSERT INTO blob VALUES (25165830, x'00', 7)", SQLITE_OK,
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"a requirement of a missing image", "INSERT INTO requirement VALUES (NULL, 10, 1, 3, 0, 0, 0, 5, 0)",
         SQLITE_OK, SQLITE_CONSTRAINT_FOREIGNKEY},
        {"a requirement of a missing set", "INSERT INTO requirement VALUES (NULL, 10, 1, 3, 0, 0, 0, 0, 5)",
         SQLITE_OK, SQLITE_CONSTRAINT_FOREIGNKEY},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        // Each probe needs its own bundle: the parent rows have fixed ids, and a commit refused
        // for a foreign key leaves its transaction open.
        Bundle bundle;
        ASSERT_TRUE(bundle.isValid());
        // Without an open transaction each statement would commit by itself, and a missing parent
        // would be reported by the insert instead of by COMMIT.
        ASSERT_EQ(bundle.exec("BEGIN"), SQLITE_OK);
        ASSERT_EQ(bundle.exec(parents), SQLITE_OK);
        EXPECT_EQ(bundle.exec(p.sql), p.atInsert);
        EXPECT_EQ(bundle.exec("COMMIT"), p.atCommit);
    }
}
