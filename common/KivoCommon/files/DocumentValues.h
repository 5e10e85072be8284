#pragma once

#include <QString>
#include <QVariant>

class Statement;

// How values travel between the table dictionaries of documents and SQLite.
//
// Writing, by the variant's type:
//   absent (invalid variant)     NULL
//   bool, int                    64-bit integer, sign-extended
//   uint                         64-bit integer, zero-extended
//   qint64                       64-bit integer
//   quint64                      64-bit integer; above 2^63 - 1 a real
//   double                       real
//   QString                      text, UTF-8
//   QByteArray                   blob, the bytes as they are (empty: a zero-length blob)
//   anything else                NULL
// Reading, by the storage class: INTEGER -> int (its low 32 bits), FLOAT ->
// double, TEXT -> QString from UTF-8, BLOB -> QByteArray, NULL -> invalid.
//
// Free functions, reentrant.
namespace DocumentValues {

// Binds one value to a placeholder (counted from 1); throws Database::Exception.
void bind(Statement& statement, int index, const QVariant& value);

QVariant read(const Statement& statement, int column);

// "config_id" -> "configId", "hw_version_min" -> "hwVersionMin"; a name that
// starts with an underscore stays as it is; a trailing underscore stays too.
QString camelCase(QString name);

} // namespace DocumentValues
