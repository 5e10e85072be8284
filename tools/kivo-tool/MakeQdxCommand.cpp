// kivo-tool make-qdx: builds a metadata database from SQL files.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "KivoCommon/files/PageCodecKeying.h"
#include "KivoCommon/qdx/QdxKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

struct SqlFailure
{
    QString where; // "<file>:<line>"
    QString message;
};

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Position of the first character that is neither blank nor inside a comment.
int skipBlanksAndComments(const QByteArray& text, int pos)
{
    while (pos < text.size()) {
        const char c = text.at(pos);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++pos;
        } else if (text.mid(pos, 2) == "--") {
            const int end = text.indexOf('\n', pos);
            pos = end < 0 ? text.size() : end + 1;
        } else if (text.mid(pos, 2) == "/*") {
            const int end = text.indexOf("*/", pos + 2);
            pos = end < 0 ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return pos;
}

int lineAt(const QByteArray& text, int pos)
{
    return text.left(pos).count('\n') + 1;
}

// Runs every statement of the script. Returns false with the failure filled in.
bool runScript(sqlite3* db, const QByteArray& script, const QString& name, SqlFailure& failure)
{
    int pos = 0;
    while (true) {
        pos = skipBlanksAndComments(script, pos);
        if (pos >= script.size())
            return true;
        const char* start = script.constData() + pos;
        const char* tail = nullptr;
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, start, script.size() - pos, &raw, &tail);
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
        if (rc != SQLITE_OK) {
            const int offset = sqlite3_error_offset(db);
            failure = {QStringLiteral("%1:%2").arg(name).arg(lineAt(script, pos + qMax(0, offset))),
                       QString::fromUtf8(sqlite3_errmsg(db))};
            return false;
        }
        if (statement) {
            while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                failure = {QStringLiteral("%1:%2").arg(name).arg(lineAt(script, pos)),
                           QString::fromUtf8(sqlite3_errmsg(db))};
                return false;
            }
        }
        pos = int(tail - script.constData());
    }
}

// Rows of the benchmark database, on top of the sample: 5,000 parameters in
// all (1,000 of the new ones in two sections, so about 6,000 definition rows),
// 1,200 enums of 8 items with 2 NAPI links each, 40 NAPI types of 3 versions,
// 2,000 selection nodes per role and 300 channels.
const char* const scaleScript = R"SQL(
CREATE TEMP TABLE scale_seq (i INTEGER PRIMARY KEY);
WITH RECURSIVE r(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM r WHERE i < 9999)
INSERT INTO scale_seq SELECT i FROM r;

-- NAPI types 100..139, versions 1..3 (ids type * 100 + version).
INSERT INTO napi (id, type, version)
SELECT (100 + t.i) * 100 + v.i, 100 + t.i, v.i
FROM scale_seq AS t JOIN scale_seq AS v ON t.i < 40 AND v.i BETWEEN 1 AND 3;

-- Sections 100..139, one per NAPI type, on the existing pages.
INSERT INTO section (id, name, sort_order)
SELECT 100 + i, 'kpcd.section.scaled.' || i, 10 + i FROM scale_seq WHERE i < 40;
WITH pages AS (SELECT id, row_number() OVER (ORDER BY id) - 1 AS k FROM metaprofile)
INSERT INTO metaprofile_section (metaprofile_id, section_id)
SELECT p.id, 100 + s.i FROM scale_seq AS s JOIN pages AS p ON p.k = s.i % (SELECT count(*) FROM metaprofile)
WHERE s.i < 40;

-- Parameters 20000.. up to 5,000 in all: the first 1,200 enums, then Q15.16,
-- Integer and Boolean in turn.
INSERT INTO metaparameter (parameter_id, name, data_type, units, editable_access_level, visible_access_level,
                           minimum, maximum, default_value, profiled, live_updatable, resolution, help,
                           sort_order, scaler, offset)
SELECT 20000 + i, 'kpcd.parameter.name.' || (20000 + i),
       CASE WHEN i < 1200 THEN 'Enum' WHEN i % 3 = 0 THEN 'Q15.16' WHEN i % 3 = 1 THEN 'Integer' ELSE 'Boolean' END,
       CASE WHEN i >= 1200 AND i % 3 = 0 THEN '%' END, 'Dealer', NULL,
       CASE WHEN i >= 1200 AND i % 3 = 0 THEN 0.0 ELSE 0 END,
       CASE WHEN i < 1200 THEN 7 WHEN i % 3 = 0 THEN 100.0 WHEN i % 3 = 1 THEN 1000 ELSE 1 END,
       CASE WHEN i >= 1200 AND i % 3 = 0 THEN 12.5 ELSE 0 END,
       i % 2, 0, 1.0, 'kpcd.parameter.help.' || (20000 + i), i % 50, 1.0, 0.0
FROM scale_seq WHERE i < 5000 - (SELECT count(*) FROM metaparameter);

INSERT INTO section_metaparameter (section_id, metaparameter_id)
SELECT 100 + (parameter_id % 40), parameter_id FROM metaparameter WHERE parameter_id BETWEEN 20000 AND 29999
UNION ALL SELECT 100 + ((parameter_id + 1) % 40), parameter_id FROM metaparameter WHERE parameter_id BETWEEN 20000 AND 20999;
INSERT INTO param_napi (parameter_id, napi_id)
SELECT m.parameter_id, (100 + m.parameter_id % 40) * 100 + v.i
FROM metaparameter AS m JOIN scale_seq AS v ON v.i BETWEEN 1 AND 3
WHERE m.parameter_id BETWEEN 20000 AND 29999;

-- 8 items per enum, each in two versions of its parameter's NAPI type.
INSERT INTO enum_item (id, label_key, value, access_level)
SELECT m.parameter_id * 1000 + v.i, 'kpcd.enum.' || m.parameter_id || '.' || v.i, v.i,
       CASE v.i % 4 WHEN 1 THEN 'Dealer' WHEN 2 THEN 'OEM' END
FROM metaparameter AS m JOIN scale_seq AS v ON v.i < 8
WHERE m.parameter_id BETWEEN 20000 AND 29999 AND m.data_type = 'Enum';
INSERT INTO enum_item__parameter (enum_item_id, parameter_id, sort_order)
SELECT id, id / 1000, value FROM enum_item WHERE id >= 20000000;
INSERT INTO enum_item__napi (enum_item_id, napi_id)
SELECT e.id, (100 + (e.id / 1000) % 40) * 100 + 1 + (e.value + k.i) % 3
FROM enum_item AS e JOIN scale_seq AS k ON k.i < 2 WHERE e.id >= 20000000;

-- 300 channels: reasons 20, 21 and 22 at prefixes 1..100, brought by NAPI types 100..102.
INSERT INTO napi_name__channel_reason (napi_type_id, channel_reason_id) VALUES (100, 20), (101, 21), (102, 22);
INSERT INTO channel_instance (channel_reason_id, prefix, features, has_parameters, access_level, display_name_key)
SELECT r.i, p.i, p.i % 64, 1, CASE p.i % 3 WHEN 1 THEN 'Dealer' WHEN 2 THEN 'OEM' END,
       'qdx.channel.' || r.i || '.' || p.i
FROM scale_seq AS r JOIN scale_seq AS p ON r.i BETWEEN 20 AND 22 AND p.i BETWEEN 1 AND 100;

-- 2,000 selection nodes per role: 20 groups of 9 subgroups of 10 leaves under
-- one more root-level group each (ids from 10000), leaves on new virtual I/O 30000..
INSERT INTO virtual_input (id, base_id, supported_activation, user_function_id)
SELECT 30000 + i, 30000 + (i / 6) * 6, CASE WHEN i % 2 = 0 THEN 'State' ELSE 'Event' END, NULL FROM scale_seq WHERE i < 1800;
INSERT INTO virtual_output (id, base_id, supported_activation, user_function_id)
SELECT 30000 + i, 30000 + (i / 6) * 6, 'State', NULL FROM scale_seq WHERE i < 1800;
INSERT INTO virtual_input__napi (virtual_input_id, napi_id)
SELECT 30000 + i, (100 + i % 40) * 100 + 1 + i % 3 FROM scale_seq WHERE i < 1800;
INSERT INTO virtual_output__napi (virtual_output_id, napi_id)
SELECT 30000 + i, (100 + i % 40) * 100 + 1 + i % 3 FROM scale_seq WHERE i < 1800;
INSERT INTO virtual_input_selection_node (id, parent, name, virtual_input, name_type, display_order, access_level)
SELECT 10000 + g.i, 1, 'qdx.vin.scaled.group', NULL, 'Fixed', 100 + g.i, NULL FROM scale_seq AS g WHERE g.i < 20
UNION ALL SELECT 11000 + g.i * 10 + s.i, 10000 + g.i, 'qdx.vin.scaled.subgroup', NULL, 'Fixed', s.i, NULL
          FROM scale_seq AS g JOIN scale_seq AS s ON g.i < 20 AND s.i < 9
UNION ALL SELECT 20000 + l.i, 11000 + (l.i / 90) * 10 + (l.i / 10) % 9, 'qdx.vin.scaled.leaf', 30000 + l.i, 'Fixed', l.i % 10, NULL
          FROM scale_seq AS l WHERE l.i < 1800;
INSERT INTO virtual_output_selection_node (id, parent, name, virtual_output, name_type, display_order, access_level)
SELECT id, parent, replace(name, 'vin', 'vout'), virtual_input, name_type, display_order, access_level
FROM virtual_input_selection_node WHERE id >= 10000;

-- English for every new key, German for every other one.
INSERT OR IGNORE INTO translatable_text (key, language, text)
SELECT name, 'en', 'Scaled parameter ' || parameter_id FROM metaparameter WHERE parameter_id BETWEEN 20000 AND 29999
UNION ALL SELECT help, 'en', 'Help of ' || parameter_id FROM metaparameter WHERE parameter_id BETWEEN 20000 AND 29999
UNION ALL SELECT name, 'de', 'Skalierter Parameter ' || parameter_id FROM metaparameter
          WHERE parameter_id BETWEEN 20000 AND 29999 AND parameter_id % 2 = 0
UNION ALL SELECT label_key, 'en', 'Scaled option ' || value FROM enum_item WHERE id >= 20000000
UNION ALL SELECT name, 'en', 'Scaled section ' || id FROM section WHERE id >= 100
UNION ALL SELECT display_name_key, 'en', 'Scaled channel ' || prefix FROM channel_instance WHERE channel_reason_id >= 20
UNION ALL SELECT 'qdx.vin.scaled.group', 'en', 'Group' UNION ALL SELECT 'qdx.vin.scaled.subgroup', 'en', 'Subgroup'
UNION ALL SELECT 'qdx.vin.scaled.leaf', 'en', 'Input' UNION ALL SELECT 'qdx.vout.scaled.group', 'en', 'Group'
UNION ALL SELECT 'qdx.vout.scaled.subgroup', 'en', 'Subgroup' UNION ALL SELECT 'qdx.vout.scaled.leaf', 'en', 'Output';

DROP TABLE scale_seq;
)SQL";

int makeQdx(const QStringList& args, QTextStream& out)
{
    QStringList rest = args;
    const bool scale = rest.removeAll(QStringLiteral("--scale")) > 0;
    const QString outPath = QFileInfo(ToolArgs::at(rest, 0, "output file")).absoluteFilePath();
    const QStringList files = rest.mid(1);
    if (files.isEmpty())
        throw ToolUsageError(QStringLiteral("missing SQL files"));
    ToolArgs::distinctOutput(outPath, files);

    if (!QDir().mkpath(QFileInfo(outPath).absolutePath())) {
        ToolConsole::printError(QStringLiteral("make-qdx"), QStringLiteral("cannot create the folder of %1").arg(outPath));
        return 1;
    }
    // Build beside the target and move it in place only when complete, so a
    // failed build never leaves a half-filled database for the tests to read.
    const QString partPath = outPath + QStringLiteral(".part");
    QFile::remove(partPath);

    bool ok = true;
    SqlFailure failure;
    {
        PageCodecKeying::registerPageCodec();
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(partPath).constData(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Connection db(raw, &sqlite3_close);
        if (rc == SQLITE_OK) {
            const QByteArray key = QdxKey::keyText();
            rc = sqlite3_key(db.get(), key.constData(), key.size());
        }
        if (rc != SQLITE_OK) {
            ToolConsole::printError(QStringLiteral("make-qdx"),
                                    QStringLiteral("%1: %2").arg(partPath, QString::fromUtf8(sqlite3_errstr(rc))));
            return 1;
        }
        ok = runScript(db.get(), "BEGIN", QStringLiteral("make-qdx"), failure);
        for (const QString& file : files) {
            if (!ok)
                break;
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly)) {
                failure = {file, in.errorString()};
                ok = false;
                break;
            }
            ok = runScript(db.get(), in.readAll(), file, failure);
        }
        if (ok && scale)
            ok = runScript(db.get(), scaleScript, QStringLiteral("make-qdx --scale"), failure);
        if (ok)
            ok = runScript(db.get(), "COMMIT; ANALYZE;", QStringLiteral("make-qdx"), failure);
    }
    if (!ok) {
        QFile::remove(partPath);
        ToolConsole::printError(QStringLiteral("make-qdx"), QStringLiteral("%1: %2").arg(failure.where, failure.message));
        return 1;
    }
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(outPath).constData()) != 0) {
        QFile::remove(partPath);
        ToolConsole::printError(QStringLiteral("make-qdx"), QStringLiteral("cannot replace %1").arg(outPath));
        return 1;
    }
    out << outPath << "\n";
    return 0;
}

const char* const kHelp = R"help(Builds a metadata database from SQL files.
  [--scale] <out.db> <file.sql>...
      runs every statement of the files in order, in one transaction, into a new
      file that replaces <out.db> only when everything succeeded. A failing
      statement prints "<file>:<line>: <SQLite message>" and exits 1. --scale
      adds the generated rows of the benchmark database. The file is keyed with
      the "Database/QdxKey" setting.
Example:
  kivo-tool make-qdx /tmp/qdx.db tests/fixtures/qdx/schema.sql tests/fixtures/qdx/sample.sql
)help";

const ToolCommandRegistration registration({QStringLiteral("make-qdx"),
                                            QStringLiteral("make-qdx [--scale] <out.db> <file.sql>..."),
                                            &makeQdx, QString::fromUtf8(kHelp)});

} // namespace
