#include "KivoCommon/firmware/KivoKFI.h"

#include "KivoCommon/files/FileChecks.h"
#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/qdx/FileDigest.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const requirementQuery =
    "SELECT id, hw_variant, hw_version_min, hw_version_max, sw_major_min, sw_minor_min, sw_rev_min FROM requirement";
// Files without the eng_sample column hold market releases only.
const char* const imageQueries[] = {
    "SELECT id, app, major, minor, rev as revision, build, start_addr, type, upgrade_type, eng_sample, image "
    "FROM firmware",
    "SELECT id, app, major, minor, rev as revision, build, start_addr, type, upgrade_type, image FROM firmware",
};

// Integer columns arrive as 32-bit values; the unsigned conversion keeps the
// bit pattern of negative numbers.
int32_t intOf(const QVariantHash& row, const char* key)
{
    return int32_t(row.value(QLatin1String(key)).toUInt());
}

} // namespace

KivoKFI::KivoKFI(const QString& path)
    : KivoSQL(path)
    , m_path(path)
{
}

std::unique_ptr<KivoKFI> KivoKFI::openChecked(const QString& path, QString* refusal)
{
    QString why = FileChecks::notReadable(QDir::toNativeSeparators(path));
    if (why.isEmpty() && QFileInfo(path).size() > maxFileSize)
        why = QStringLiteral("%1 is larger than %2 bytes").arg(QDir::toNativeSeparators(path)).arg(maxFileSize);
    if (why.isEmpty())
        return std::make_unique<KivoKFI>(path);
    if (refusal)
        *refusal = why;
    return nullptr;
}

bool KivoKFI::readTables(QVariantHash& tables)
{
    if (!isValid())
        return false;
    QVariantList requirements;
    if (!selectRows(QString::fromLatin1(requirementQuery), requirements))
        return false;
    tables.insert(QStringLiteral("requirement"), requirements);
    for (const char* sql : imageQueries) {
        QVariantList images;
        if (selectRows(QString::fromLatin1(sql), images)) {
            tables.insert(QStringLiteral("firmware"), images);
            return true;
        }
        if (isDamaged())
            return false;
    }
    return false;
}

std::unique_ptr<Kivo::FirmwareRecord> KivoKFI::firmwareFromRow(const QVariantHash& row, QString* error)
{
    auto record = std::make_unique<Kivo::FirmwareRecord>();
    record->id = intOf(row, "id");
    record->app = intOf(row, "app");
    record->build = intOf(row, "build");
    record->major = intOf(row, "major");
    record->minor = intOf(row, "minor");
    record->rev = intOf(row, "revision");
    record->startAddr = row.value(QStringLiteral("startAddr")).toUInt();
    record->type = intOf(row, "type");
    record->upgradeType = intOf(row, "upgradeType");
    record->engSample = row.value(QStringLiteral("engSample")).toBool();

    const Kivo::ImageCompression::Result inflated =
        Kivo::ImageCompression::inflate(row.value(QStringLiteral("image")).toByteArray());
    QString why;
    if (!inflated.ok())
        why = QStringLiteral("image %1: %2").arg(record->id).arg(inflated.error);
    else if (inflated.bytes.isEmpty())
        why = QStringLiteral("image %1: empty").arg(record->id);
    else if (!record->setImageData(inflated.bytes))
        why = QStringLiteral("image %1: could not be stored").arg(record->id);
    if (why.isEmpty())
        return record;
    if (error)
        *error = why;
    return nullptr;
}

Kivo::FirmwareSet KivoKFI::readFirmware()
{
    m_error.clear();
    // The digest is taken around the read: a file that changed meanwhile
    // would record a digest of something else than what was read.
    const QByteArray digest = fileDigest(m_path, QCryptographicHash::Sha256);
    QVariantHash tables;
    if (!readTables(tables)) {
        m_error = !isValid() ? QStringLiteral("not a firmware image file, or it does not open with the document key")
                  : isDamaged() ? QStringLiteral("the file is damaged")
                  : tables.contains(QStringLiteral("requirement")) ? QStringLiteral("no usable firmware table")
                                                                    : QStringLiteral("no usable requirement table");
        return {};
    }
    const QVariantList imageRows = tables.value(QStringLiteral("firmware")).toList();
    if (imageRows.isEmpty()) {
        m_error = QStringLiteral("no images");
        return {};
    }
    if (imageRows.size() > Kivo::ImageCompression::maxImagesPerFile) {
        m_error = QStringLiteral("%1 images, more than a file may hold (%2)")
                      .arg(imageRows.size())
                      .arg(Kivo::ImageCompression::maxImagesPerFile);
        return {};
    }

    Kivo::FirmwareSet set;
    if (digest.isEmpty() || fileDigest(m_path, QCryptographicHash::Sha256) != digest) {
        m_error = QStringLiteral("the file changed while it was read");
        return {};
    }
    for (const QVariant& row : imageRows) {
        std::unique_ptr<Kivo::FirmwareRecord> record = firmwareFromRow(row.toHash(), &m_error);
        if (!record)
            return {};
        auto image = std::make_shared<Kivo::Firmware>(std::move(record));
        image->setSourceFile(m_path);
        image->setSourceSha256(digest);
        set.push_back(std::move(image));
    }
    for (const QVariant& value : tables.value(QStringLiteral("requirement")).toList()) {
        const QVariantHash row = value.toHash();
        const auto requirement = std::make_shared<Kivo::FirmwareReq>(
            intOf(row, "hwVariant"), intOf(row, "hwVersionMin"), intOf(row, "hwVersionMax"), intOf(row, "swMajorMin"),
            intOf(row, "swMinorMin"), intOf(row, "swRevMin"), -1);
        for (const std::shared_ptr<Kivo::Firmware>& image : set)
            image->addRequirement(requirement);
    }
    Kivo::sortByImageType(set);
    return set;
}

bool KivoKFI::writeTables(const QVariantHash&)
{
    return false;
}
