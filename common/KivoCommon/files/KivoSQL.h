#pragma once

#include "KivoCommon/files/KeptQueries.h"
#include "KivoCommon/files/QueryRows.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QVariantHash>
#include <QVariantList>

#include <memory>

class Database;
struct sqlite3;

// The common base of the documents stored as encrypted SQLite files.
//
// The user's file is never opened by SQLite: a document opened from a path
// works on a private copy, a new document is an empty database in a private
// temporary file that saveAs() copies to the target. Private files live in
// this process's PrivateTempFolder (0700 folder, 0600 files, made
// exclusively) and go with the object.
//
// Every connection is keyed with the document key (DocumentKey, setting
// "Security/DocumentKey") before its first read and probed with
// "SELECT count(*) FROM sqlite_master;", so a wrong key, a damaged file or a
// file of another kind makes an invalid object. A key setting of the wrong
// shape makes every object invalid. The connection refuses statements that
// could key, re-key or attach (they act when prepared); selectRows() runs
// read-only statements only. SQLite's CORRUPT and NOTADB at any later point
// mark the document damaged (isDamaged()).
//
// Tables travel as a table dictionary: table name -> QVariantList of rows,
// each row a QVariantHash. Rows written use the schema's column names; rows
// read carry the camelCase form of the result columns ("config_id" ->
// "configId"). DocumentValues gives the value mapping.
//
// Read statements are prepared once per connection and kept (KeptQueries).
//
// Failures are reported as false or an invalid object; nothing is logged
// (the owners log and choose the error).
//
// Thread affinity: the one thread that creates, uses and destroys it.
class KivoSQL : public QObject
{
    Q_OBJECT
public:
    // Opens an existing document read-only through a private copy.
    explicit KivoSQL(const QString& path);
    // A new, empty, writable document.
    KivoSQL();
    ~KivoSQL() override;

    bool isValid() const { return m_valid; }
    bool isDamaged() const { return m_damaged; }
    // The file's digest row does not match its content: refused as damaged.
    bool contentDigestDiffers() const { return m_digestDiffers; }
    // The file carries a digest row and its content matches it.
    bool contentDigestMatches() const { return m_digestMatches; }

    // Runs an SQL script kept among the program's resources (":/kcb.sql").
    bool runScript(const QString& resourcePath);
    // One read-only query; its rows are appended only when every row was read.
    bool selectRows(const QString& sql, QVariantList& rows);
    // The same, read by column index; rows is replaced only when every row was read.
    bool selectColumns(const QByteArray& sql, QueryRows& rows);
    // Inserts rows into one table; the columns are the union of the rows'
    // keys, checked against the table's schema, each row must be accepted:
    // on any failure none of the rows stays.
    bool insertRows(const QString& table, const QVariantList& rows);
    // Every table of the dictionary in one transaction; rolled back on failure.
    virtual bool writeTables(const QVariantHash& tables);
    // Replaces the target by a complete copy (a temporary file beside it,
    // then renamed); on failure the target stays as it was.
    bool saveAs(const QString& target);
    // The declared type of a column; empty when unknown.
    QString columnDeclaredType(const QString& table, const QString& column);
    // The schema holds a table (not a view) of that name, with that column
    // when one is given; answered from the schema, no statement prepared.
    bool hasTable(const char* table, const char* column = nullptr) const;

protected:
    sqlite3* connection() const;
    // The connection's kept statement for the text; only while valid.
    // Throws Database::Exception when it cannot be prepared.
    KeptQueries::Use keptQuery(const QByteArray& sql);
    // For the opening constructors of documents with a digest: checks the
    // file's digest row over the tables.
    void checkContentDigest(const QStringList& tables);
    // Writes the tables without any digest row they hold, then the digest
    // of the tables as written.
    bool writeTablesWithDigest(const QVariantHash& tables, const QStringList& digestTables);

private:
    bool openDatabase();
    bool execute(const char* sql);
    void noteFailure(int code);
    // The table's name as the schema spells it and its columns; empty when no such table.
    QString schemaTableName(const QString& table, QStringList& columns);

    std::unique_ptr<Database> m_db;
    std::unique_ptr<KeptQueries> m_queries; // finalised before m_db closes
    QFile m_tempFile;
    bool m_valid = false;
    bool m_readOnly = true;
    bool m_damaged = false;
    bool m_digestDiffers = false;
    bool m_digestMatches = false;
};
