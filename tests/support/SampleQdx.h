#pragma once

#include <QString>

class KivoQDX;

// The shared metadata databases of the build tree (tests/fixtures/qdx).
namespace KivoTest {

// <build>/databases/qdx.db: schema.sql + sample.sql.
QString sampleQdxPath();
// <build>/databases/qdx-scaled.db: the same with the benchmark rows.
QString scaledQdxPath();

// The process-wide reader, opened on the sample database (the test
// environment points the program folder, KIVO_PROGRAM_DIR, at the build tree).
KivoQDX& sampleQdx();

// Creates an SQLite file at path from SQL text, keyed like qdx.db; false with the message in
// *error when a statement fails.
bool writeDatabase(const QString& path, const QString& sql, QString* error = nullptr);

// The text of schema.sql.
QString qdxSchemaSql();

} // namespace KivoTest
