/*
 * Reads and writes a bundle's tables as a dictionary of row lists. Opening a file checks its
 * content digest over the tables that writeTables() also passes on for writing. Reading tries
 * several image layouts and reports one result code; writing first runs validationError() and
 * touches nothing when that finds a fault.
 */
#include "KivoCommon/files/KivoKCB.h"

#include "KivoCommon/files/ContentDigest.h"
#include "KivoCommon/files/ImageCompression.h"

#include <QSet>

namespace {

// The dictionary key that a table's rows are stored under, and the query that fetches them.
struct Query
{
    const char* key;
    const char* sql;
};

const Query leadingQueries[] = {
    {"meta", "SELECT key, value FROM meta"},
    {"config", "SELECT id, slot, name FROM config"},
    {"scalar", "SELECT id, value, config_id FROM scalar"},
    {"blob", "SELECT id, value, config_id FROM blob"},
    {"firmware_module", "SELECT id FROM firmware_module"},
};

// The image layouts, oldest first; the first that answers is the file's.
const char* const imageQueries[] = {
    "SELECT id, app, major, minor, rev, build, start_addr, image FROM firmware",
    "SELECT id, app, major, minor, rev, build, start_addr, image, type, upgrade_type, eng_sample FROM firmware2",
    "SELECT id, app, major, minor, rev, build, start_addr, image, type, upgrade_type FROM firmware2",
};

const char* const requirementQuery =
    "SELECT id, hw_variant, hw_version_min, hw_version_max, sw_major_min, sw_minor_min, sw_rev_min, firmware_id, "
    "firmware_module_id FROM requirement";

} // namespace

KivoKCB::KivoKCB(const QString& path)
    : KivoSQL(path)
{
    checkContentDigest(digestTables());
}

KivoKCB::KivoKCB()
{
    // The script comes from the program's Qt resources, not from a file on disk.
    runScript(QStringLiteral(":/kcb.sql"));
}

// On failure the tables read so far stay in the dictionary, so its content counts only when the
// result is a success.
Kivo::BundleLoadResult KivoKCB::readTables(QVariantHash& tables)
{
    using Result = Kivo::BundleLoadResult;
    // A damaged file is not a file of another layout: no more queries on it.
    auto failed = [this] { return Result::withCode(isDamaged() ? Result::OpenFailed : Result::QueryFailed); };

    for (const Query& query : leadingQueries) {
        QVariantList rows;
        if (!selectRows(QString::fromLatin1(query.sql), rows))
            return failed();
        const QString key = QString::fromLatin1(query.key);
        // The digest's own row is taken out of meta, so users of the dictionary see only the
        // bundle's entries.
        tables.insert(key, key == QLatin1String("meta") ? ContentDigest::withoutDigestRow(rows) : rows);
    }
    bool haveImages = false;
    // A query that names a missing table or column fails, which is how the layout is found. The
    // order matters for firmware2: the shorter query would also succeed on a file that has
    // eng_sample and would drop that column, so the longer one is tried first.
    for (const char* sql : imageQueries) {
        QVariantList rows;
        if (selectRows(QString::fromLatin1(sql), rows)) {
            // 256 images pass and 257 are refused, before anything is stored under "firmware".
            if (rows.size() > Kivo::ImageCompression::maxImagesPerFile)
                return Result::withCode(Result::QueryFailed);
            // The key is the same whichever table answered; rows of an older layout just lack the
            // newer columns.
            tables.insert(QStringLiteral("firmware"), rows);
            haveImages = true;
            break;
        }
        // An ordinary failure means another layout and the loop goes on; damage ends the search.
        if (isDamaged())
            return failed();
    }
    if (!haveImages)
        return failed();
    QVariantList requirements;
    if (!selectRows(QString::fromLatin1(requirementQuery), requirements))
        return failed();
    tables.insert(QStringLiteral("requirement"), requirements);
    return Result();
}

// Shared by the check on opening and by writing, so both must go on using this one list. It names
// both image tables because a file may have either layout.
const QStringList& KivoKCB::digestTables()
{
    static const QStringList tables = {
        QStringLiteral("meta"),      QStringLiteral("config"),          QStringLiteral("scalar"),
        QStringLiteral("blob"),      QStringLiteral("firmware_module"), QStringLiteral("firmware"),
        QStringLiteral("firmware2"), QStringLiteral("requirement"),
    };
    return tables;
}

QHash<int, QByteArray> KivoKCB::blobById(quint32 fullId)
{
    QHash<int, QByteArray> values;
    QVariantList rows;
    // The id is an unsigned number, so it can be put into the text without quoting.
    if (!selectRows(QStringLiteral("SELECT value, config_id FROM blob WHERE id = %1").arg(fullId), rows))
        return values;
    for (const QVariant& row : rows) {
        const QVariantHash hash = row.toHash();
        // Should two rows have the same configuration, the later one wins; a NULL config_id
        // converts to 0. An empty result stands for a failed query as well as for an unknown id.
        values.insert(hash.value(QStringLiteral("configId")).toInt(), hash.value(QStringLiteral("value")).toByteArray());
    }
    return values;
}

// Expects the dictionary in the form used for writing: images under "firmware2" and column names
// with underscores, where reading gives "firmware" and camelCase names. Returns the first problem
// found, or an empty text.
QString KivoKCB::validationError(const QVariantHash& tables)
{
    const QVariantList images = tables.value(QStringLiteral("firmware2")).toList();
    if (images.size() > Kivo::ImageCompression::maxImagesPerFile)
        return QStringLiteral("%1 images, more than a bundle may hold (%2)")
            .arg(images.size())
            .arg(Kivo::ImageCompression::maxImagesPerFile);
    QSet<int> required;
    for (const QVariant& value : tables.value(QStringLiteral("requirement")).toList()) {
        const QVariantHash row = value.toHash();
        const QVariant low = row.value(QStringLiteral("hw_version_min"));
        const QVariant high = row.value(QStringLiteral("hw_version_max"));
        // The range is checked only when both bounds are present; 3 to 3 passes, 4 to 3 is
        // refused.
        if (low.isValid() && high.isValid() && low.toLongLong() > high.toLongLong())
            return QStringLiteral("requirement of image %1: hardware version %2 above %3")
                .arg(row.value(QStringLiteral("firmware_id")).toInt())
                .arg(low.toLongLong())
                .arg(high.toLongLong());
        required.insert(row.value(QStringLiteral("firmware_id")).toInt());
    }
    for (const QVariant& value : images) {
        const int id = value.toHash().value(QStringLiteral("id")).toInt();
        // Works in one direction only: an image needs at least one requirement, while a
        // requirement that names no listed image is not reported.
        if (!required.contains(id))
            return QStringLiteral("image %1 has no requirement").arg(id);
    }
    return QString();
}

bool KivoKCB::writeTables(const QVariantHash& tables)
{
    // The false returned here carries no reason; a caller that wants the text asks
    // validationError() itself.
    if (!validationError(tables).isEmpty())
        return false;
    return writeTablesWithDigest(tables, digestTables());
}
