#pragma once

#include "KivoCommon/files/KivoSQL.h"

#include <QHash>
#include <QPair>
#include <QString>

// A configuration image file (".kci"): one system's program, nodes, logs,
// active errors and statistics in eleven tables (schema ":/kci.sql"), in the
// encrypted page format keyed with the document key. What the columns mean
// belongs to the system model, which builds and reads the rows.
//
// readTables fills a table dictionary under the table names; rows carry
// the camelCase form of the selected columns, some under aliases ("id" for
// node_id in "node", "rawTimeStamp" for time_stamp). Older images keep meta
// as (id, value), lack assets, angle_sensor, hw_parameters and statistic,
// and store the firmware and event-log time stamps as INTEGER; the row
// reader keeps 32 bits of an integer, so those are read whole by the
// time-stamp maps.
//
// Our writer stores a digest of all eleven tables (ContentDigest); an image
// whose digest does not match is not opened (invalid, damaged). The digest
// row is not part of the dictionary readTables fills.
//
// Thread affinity: the one thread that creates, uses and destroys it.
class KivoKCI : public KivoSQL
{
    Q_OBJECT
public:
    // An existing image, read-only through a private copy.
    explicit KivoKCI(const QString& path);
    // A new image with the schema; a failed script shows as a failing write.
    KivoKCI();

    // The path given to the opening constructor; empty for a new image.
    QString path() const { return m_path; }

    // False when the image is not open or a required query fails (the
    // tables read so far stay); an optional table that is missing is left out.
    bool readTables(QVariantHash& tables);
    // The same tables read by column index (the names as above).
    bool readTables(QueryTables& tables);
    // The tables, then their digest.
    bool writeTables(const QVariantHash& tables) override;
    // The tables the digest covers, in its order.
    static const QStringList& digestTables();

    // The storage class of time_stamp in the first row: "INTEGER", "FLOAT",
    // "TEXT", "BLOB" or "NULL" (also for no row or no table).
    QString firmwareTimeStampType();
    QString eventLogTimeStampType();
    // (node id, slot) as stored -> the whole stored integer; the later row
    // wins. False, with the hash untouched, when the table cannot be read.
    using SlotKey = QPair<qint64, qint64>;
    bool firmwareTimeStamps(QHash<SlotKey, qint64>& stamps);
    // (log type, sort order) -> the whole stored integer. Each log numbers
    // its records from 0, so a sort order alone names a record of each log.
    using LogRecordKey = QPair<int, int>;
    bool eventLogTimeStamps(QHash<LogRecordKey, qint64>& stamps);

private:
    QString firstStorageClass(const char* sql);

    QString m_path;
};
