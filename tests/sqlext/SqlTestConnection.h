#pragma once

#include "sqlext/Database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ostream>
#include <vector>

struct sqlite3;

// What a query gave: SQLite's final (extended) code, its message and the rows
// read before it ended. Values: qlonglong, double, QString, QByteArray or an
// invalid QVariant for NULL.
struct QueryResult
{
    int code = 0;
    QString message;
    std::vector<std::vector<QVariant>> rows;

    bool ok() const;
    // The single value of a one-row, one-column result (fails the test otherwise).
    QVariant value() const;
};

// An in-memory connection with the extension registered (through the
// auto-extension, as every connection of the program gets it) and the small
// metadata tables the functions read: translatable_text, event, metaparameter,
// param_napi, napi, virtual_input / virtual_output and their __napi links, plus
// a preferredLanguage() whose answer the test sets.
// Test thread only.
class SqlTestConnection
{
public:
    explicit SqlTestConnection(bool withMetadataTables = true);

    sqlite3* handle() const { return m_database.handle(); }
    Database& database() { return m_database; }

    void setPreferredLanguage(const QString& language) { m_language = language.toUtf8(); }

    // Runs one statement with positional parameters (QByteArray binds a blob,
    // integers an integer, QString text, an invalid QVariant NULL).
    QueryResult query(const QString& sql, const std::vector<QVariant>& parameters = {});
    void execute(const QString& sql);

private:
    Database m_database;
    QByteArray m_language = "en";
};

// Hex text ("01 02 0a") as bytes.
QByteArray hexBytes(const char* hex);

// Readable values in test failures.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);
