/*
 * Builds keyed database files from plain SQL, so that reader tests can meet tables the current
 * writer does not make. A test takes the schema text, appends its own inserts or drops and passes
 * the whole to the file maker. The document key is fetched at that moment, so it has to be set up
 * before the call.
 */
#include "tests/common/files/ImageFileSupport.h"

#include "tests/common/files/CodecTestSupport.h"

#include "KivoCommon/files/DocumentKey.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace KivoTest {

// Each statement ends in a semicolon, so further SQL can be appended directly. Only scalar, blob
// and meta have a primary key; firmware and the other tables accept repeated rows.
QString oldImageSchemaSql()
{
    return QStringLiteral(
        "CREATE TABLE scalar (id INTEGER NOT NULL PRIMARY KEY, value INTEGER);"
        "CREATE TABLE blob (id INTEGER NOT NULL PRIMARY KEY, value BLOB);"
        "CREATE TABLE meta (id INTEGER NOT NULL PRIMARY KEY, value BLOB);"
        "CREATE TABLE node (node_id INTEGER, name_hw_variant INTEGER, name_module_key INTEGER, "
        "manufacture_year INTEGER, manufacture_month INTEGER, serial INTEGER, module_type INTEGER, "
        "vi_module_key INTEGER, module_description TEXT, vi_hw_variant INTEGER, hw_version_major INTEGER, "
        "hw_version_minor INTEGER, cpu_index INTEGER, app_slots_used INTEGER, current_running_app INTEGER);"
        "CREATE TABLE firmware (node_id INTEGER, slot INTEGER, fug_version INTEGER, supports_fug INTEGER, "
        "app_id INTEGER, sw_version_major INTEGER, sw_version_minor INTEGER, sw_version_rev INTEGER, "
        "sw_version_build INTEGER, uncommitted INTEGER, not_production_release INTEGER, time_stamp INTEGER);"
        "CREATE TABLE error_state (node_address INTEGER, extra INTEGER, code INTEGER, subcode INTEGER);"
        "CREATE TABLE event_log (log_type INTEGER, sort_order INTEGER, hw_variant INTEGER, module_key INTEGER, "
        "manufacture_year INTEGER, manufacture_month INTEGER, serial INTEGER, code INTEGER, subcode INTEGER, "
        "time_stamp INTEGER, state INTEGER, event_specific BLOB);");
}

QString makeImageFile(const QTemporaryDir& dir, const QString& name, const QString& sql)
{
    const QString path = dir.filePath(name);
    // The key is copied with its explicit length, so a zero byte would not cut it short.
    const CryptoPP::SecByteBlock key = DocumentKey::keyText();
    CodecTest::Connection db =
        CodecTest::open(path, QByteArray(reinterpret_cast<const char*>(key.data()), int(key.size())));
    // ASSERT_EQ needs a function returning void, so a failing statement is recorded here and the
    // path is returned all the same.
    EXPECT_EQ(CodecTest::exec(db.get(), sql), SQLITE_OK) << sql.toStdString();
    return path;
}

} // namespace KivoTest
