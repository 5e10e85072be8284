#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariantHash>

#include <optional>

class QueryRows;
struct sqlite3;

// The SHA-256 of a document's content as SQL reads it, kept in the
// document's own meta table as the row (key 100, value: the 32 bytes). The
// page format has no integrity check of its own, so without it a flipped
// bit in a page can open as a changed value. Other readers see one more meta
// row and ignore it; a document without the row (older files, other
// writers) is taken as it is.
//
// The digest is over decoded rows as a reader sees them, not over pages, so
// it does not depend on the page layout (page size, free space, where a row
// lies). Rows are taken from the table itself in rowid order (never from an
// index): the order in which readers get them, which is the key's order
// for tables keyed by an INTEGER PRIMARY KEY and the order of writing for
// the others (where it matters: a later row may win). Input of the hash,
// for each table of the list in the list's order:
//
//   'T' u32 length, name (UTF-8)
//   'A'                                  the table is absent; nothing more
//   u32 column count, then per column    u32 length, name (UTF-8), in the
//                                        order of the table's declaration
//   per row: 'R' and its values          in rowid order
//   'E'                                  end of the table
//
// Values: 'N' NULL; 'I' 8 bytes, two's complement, big-endian; 'F' 8 bytes,
// the IEEE-754 double big-endian; 'S' u32 length and UTF-8 bytes; 'B' u32
// length and bytes. u32 is big-endian.
// The meta table's digest row itself (key 100) is left out; every other
// meta row is in.
//
// Static operations on a connection the caller owns; reentrant.
class ContentDigest
{
public:
    static constexpr int metaKey = 100;
    static constexpr int size = 32;

    enum class Check {
        Absent,  // no digest row (or none that can be read): taken as it is
        Matches, // the content is the content that was written
        Differs, // the row does not match the content (or the content cannot be read): damaged
    };

    // The digest of the connection's tables; nothing when one cannot be read.
    static std::optional<QByteArray> compute(sqlite3* db, const QStringList& tables);
    static Check check(sqlite3* db, const QStringList& tables);
    // Stores the digest of the tables as it is now, replacing an earlier row.
    [[nodiscard]] static bool store(sqlite3* db, const QStringList& tables);

    // The dictionary (or the meta rows) without a digest row: a dictionary
    // read from one document and written to another gets a fresh digest.
    static QVariantHash withoutDigestRow(const QVariantHash& tables);
    static QVariantList withoutDigestRow(const QVariantList& metaRows);
    static void removeDigestRow(QueryRows& metaRows);
};
