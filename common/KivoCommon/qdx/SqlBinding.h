#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

struct sqlite3_stmt;

// Binding the parameters of a statement. Blobs and texts are copied at bind
// time; a null or empty byte array binds a zero-length blob (never NULL).
// Each returns false when SQLite refuses a binding.
namespace KivoQdxSql {

bool bindBlob(sqlite3_stmt* statement, int index, const QByteArray& blob);
// The text as UTF-8.
bool bindText(sqlite3_stmt* statement, int index, const QString& text);
bool bindInts(sqlite3_stmt* statement, int firstIndex, std::initializer_list<int64_t> values);
bool bindIntList(sqlite3_stmt* statement, int firstIndex, const std::vector<int64_t>& values);

} // namespace KivoQdxSql
