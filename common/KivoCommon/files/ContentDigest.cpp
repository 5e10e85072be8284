/*
 * Hashes the listed tables of an open SQLite connection into one SHA-256 value and stores or
 * compares it as the meta row with key 100. The computation feeds each table in turn to a single
 * Feed, cell by cell as tagged bytes, and one unreadable table discards the whole result. Storing
 * and checking share that computation, so both need the same tables in the same order, or an
 * unchanged document counts as Differs. The remaining functions drop the digest row from rows
 * already read into memory.
 */
#include "KivoCommon/files/ContentDigest.h"

#include "KivoCommon/files/QueryRows.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace {

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

const char* const metaTable = "meta";
const char* const metaKeyColumn = "key";

// Gives an empty pointer when the SQL does not compile, for instance because a table or column is
// absent. Callers test for that before stepping: feedTable and store report failure, check reports
// Absent.
StatementPtr prepare(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        raw = nullptr;
    }
    return StatementPtr(raw, &sqlite3_finalize);
}

// Doubles embedded quotes so that a name cannot end the identifier early: a"b becomes "a""b".
QByteArray quoted(const QString& identifier)
{
    QByteArray text = identifier.toUtf8();
    return '"' + text.replace('"', "\"\"") + '"';
}

// Collects the hash input. Numbers go in big-endian at a fixed width, so the digest does not
// depend on the machine's byte order.
class Feed
{
public:
    void tag(char t) { m_hash.addData(&t, 1); }
    void u32(quint32 value)
    {
        uchar bytes[4];
        qToBigEndian(value, bytes);
        m_hash.addData(reinterpret_cast<const char*>(bytes), 4);
    }
    void u64(quint64 value)
    {
        uchar bytes[8];
        qToBigEndian(value, bytes);
        m_hash.addData(reinterpret_cast<const char*>(bytes), 8);
    }
    void bytes(const void* data, int size)
    {
        // The length goes first to keep neighbours apart: "ab" then "c" would otherwise hash like
        // "a" then "bc".
        u32(quint32(size));
        // SQLite returns a null pointer for a zero-length blob; its length 0 is already in the
        // hash.
        if (size > 0)
            m_hash.addData(static_cast<const char*>(data), size);
    }
    void text(const QByteArray& utf8) { bytes(utf8.constData(), utf8.size()); }
    QByteArray result() const { return m_hash.result(); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// The tag follows the type of the cell, not the declared type of the column, so integer 1 and real
// 1.0 hash differently.
void feedValue(Feed& feed, sqlite3_stmt* row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
        feed.tag('I');
        feed.u64(quint64(sqlite3_column_int64(row, column)));
        break;
    case SQLITE_FLOAT: {
        double value = sqlite3_column_double(row, column);
        quint64 bits = 0;
        // Takes the exact bit pattern, so 0.0 and -0.0 give different digests.
        std::memcpy(&bits, &value, sizeof bits);
        feed.tag('F');
        feed.u64(bits);
        break;
    }
    case SQLITE_TEXT:
        feed.tag('S');
        feed.bytes(sqlite3_column_text(row, column), sqlite3_column_bytes(row, column));
        break;
    case SQLITE_BLOB:
        feed.tag('B');
        feed.bytes(sqlite3_column_blob(row, column), sqlite3_column_bytes(row, column));
        break;
    default:
        feed.tag('N');
        break;
    }
}

// One table into the feed; false when it cannot be read.
bool feedTable(Feed& feed, sqlite3* db, const QString& table)
{
    feed.tag('T');
    feed.text(table.toUtf8());
    const StatementPtr info = prepare(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    if (!info)
        return false;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(info.get(), 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    QStringList columns;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0)));
    if (rc != SQLITE_DONE)
        return false;
    if (columns.isEmpty()) {
        feed.tag('A');
        return true;
    }
    feed.u32(quint32(columns.size()));
    QByteArrayList selected;
    for (const QString& column : columns) {
        feed.text(column.toUtf8());
        selected << quoted(column);
    }
    // The table itself in rowid order, never an index: an index holds copies
    // of the columns, and a changed row must not hide behind its index entry.
    QByteArray sql = "SELECT " + selected.join(',') + " FROM " + quoted(table) + " NOT INDEXED";
    // IS NOT keeps rows whose key is NULL; with <> the comparison would yield NULL and drop them.
    // Leaving out key 100 lets store write its row without changing the digest it just computed.
    if (table == QLatin1String(metaTable) && columns.contains(QLatin1String(metaKeyColumn)))
        sql += " WHERE " + quoted(QLatin1String(metaKeyColumn)) + " IS NOT " + QByteArray::number(ContentDigest::metaKey);
    const StatementPtr rows = prepare(db, sql);
    if (!rows)
        return false;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        feed.tag('R');
        for (int c = 0; c < columns.size(); ++c)
            feedValue(feed, rows.get(), c);
    }
    // The loop also ends on an error, and a digest over only some of the rows must not be
    // returned.
    if (rc != SQLITE_DONE)
        return false;
    feed.tag('E');
    return true;
}

// Compares after conversion, so the text "100" counts as well as the number.
bool isDigestKey(const QVariant& key)
{
    return key.isValid() && !key.isNull() && key.toLongLong() == ContentDigest::metaKey;
}

bool isDigestRow(const QVariant& row)
{
    return isDigestKey(row.toHash().value(QLatin1String(metaKeyColumn)));
}

} // namespace

std::optional<QByteArray> ContentDigest::compute(sqlite3* db, const QStringList& tables)
{
    if (!db)
        return std::nullopt;
    Feed feed;
    for (const QString& table : tables) {
        if (!feedTable(feed, db, table))
            return std::nullopt;
    }
    return feed.result();
}

ContentDigest::Check ContentDigest::check(sqlite3* db, const QStringList& tables)
{
    // Older layouts (meta as id and value) and files without the table have no row.
    const StatementPtr stored =
        prepare(db, "SELECT value FROM meta WHERE key = " + QByteArray::number(metaKey));
    if (!stored)
        return Check::Absent;
    // A row that cannot be read is no digest: reading the tables will find the damage.
    if (sqlite3_step(stored.get()) != SQLITE_ROW)
        return Check::Absent;
    // Copies the bytes out of the statement. A NULL or wrongly sized value simply fails the
    // comparison below and gives Differs.
    const QByteArray expected(static_cast<const char*>(sqlite3_column_blob(stored.get(), 0)),
                              sqlite3_column_bytes(stored.get(), 0));
    const std::optional<QByteArray> actual = compute(db, tables);
    return actual && *actual == expected ? Check::Matches : Check::Differs;
}

// Must come after the last change to the listed tables, since a later change makes check return
// Differs. The meta table has to exist already: without it the insert does not prepare and the
// result is false.
bool ContentDigest::store(sqlite3* db, const QStringList& tables)
{
    const std::optional<QByteArray> digest = compute(db, tables);
    if (!digest)
        return false;
    const StatementPtr insert =
        prepare(db, "INSERT OR REPLACE INTO meta (key, value) VALUES (" + QByteArray::number(metaKey) + ", ?1)");
    if (!insert)
        return false;
    sqlite3_bind_blob(insert.get(), 1, digest->constData(), digest->size(), SQLITE_TRANSIENT);
    return sqlite3_step(insert.get()) == SQLITE_DONE;
}

QVariantList ContentDigest::withoutDigestRow(const QVariantList& metaRows)
{
    QVariantList kept;
    for (const QVariant& row : metaRows) {
        // A row without a "key" entry is kept.
        if (!isDigestRow(row))
            kept.append(row);
    }
    return kept;
}

void ContentDigest::removeDigestRow(QueryRows& metaRows)
{
    metaRows.removeRowsWhere(metaRows.column(QLatin1String(metaKeyColumn)), isDigestKey);
}

QVariantHash ContentDigest::withoutDigestRow(const QVariantHash& tables)
{
    const auto meta = tables.constFind(QLatin1String(metaTable));
    if (meta == tables.cend())
        return tables;
    // The iterator points into the unchanged argument, so it stays valid while the copy is
    // modified.
    QVariantHash copy = tables;
    copy.insert(QLatin1String(metaTable), withoutDigestRow(meta.value().toList()));
    return copy;
}
