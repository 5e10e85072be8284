#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct sqlite3;

// Helpers of the page-codec tests: connections through the codec layer and
// raw looks at the files they leave.
namespace CodecTest {

struct Closer
{
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, Closer>;

// Opens (creating when flags allow) through the default VFS, which is the
// codec layer; keyed with the key string unless it is null.
Connection open(const QString& path, const QByteArray& key = QByteArray(), int flags = 0);

// Runs SQL; SQLite's result code. The first column of the first row, if any,
// goes to *firstValue.
int exec(sqlite3* db, const QString& sql, QString* firstValue = nullptr);

// A small database with a few pages of text rows (the marker in every row).
void fillRows(sqlite3* db, int rows, const QString& marker = QStringLiteral("CLEARTEXT-MARKER"));

using KivoTest::readFile;
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace CodecTest
