#pragma once

#include "KivoCommon/files/BundleLoadResult.h"
#include "KivoCommon/files/KivoSQL.h"

#include <QByteArray>
#include <QHash>

// A configuration bundle file (".kcb"): chair configurations (slots 0 to 8)
// with their parameter values and NAPI tables, and firmware images grouped
// into sets with their compatibility requirements, in the encrypted page
// format keyed with the document key. The schema is the resource
// ":/kcb.sql" (schema version 2: images in "firmware2", zlib streams);
// version 1 files keep uncompressed images in "firmware" and are read too.
//
// Reading fills a table dictionary under the keys "meta", "config",
// "scalar", "blob", "firmware_module", "firmware" and "requirement", rows
// with camelCase keys ("configId", "startAddr", "hwVersionMin", ...).
// Writing checks the dictionary first, so that no file is saved that would
// not read back: every image needs a requirement row, and a requirement's
// lowest hardware version may not lie above its highest. Written files
// carry a digest of their tables (ContentDigest); a file whose digest does
// not match is not opened (invalid, damaged), and the digest row is not
// part of the dictionary.
//
// Thread affinity: the one thread that creates, uses and destroys it.
class KivoKCB : public KivoSQL
{
    Q_OBJECT
public:
    explicit KivoKCB(const QString& path);
    // A new bundle file with the bundle schema; a failed script shows as a failing write.
    KivoKCB();

    Kivo::BundleLoadResult readTables(QVariantHash& tables);
    // value per config_id of one blob parameter (full id); empty when the query fails.
    QHash<int, QByteArray> blobById(quint32 fullId);

    bool writeTables(const QVariantHash& tables) override;
    // The tables the digest covers (those of both schema versions), in its order.
    static const QStringList& digestTables();
    // Why a dictionary would make an unreadable bundle; empty when it would not.
    static QString validationError(const QVariantHash& tables);
};
