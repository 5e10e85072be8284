#pragma once

#include "KivoCommon/files/KivoSQL.h"
#include "KivoCommon/firmware/Firmware.h"

#include <QString>
#include <QVariantHash>

#include <memory>

// A firmware image file (".kfiz"): one firmware set, each image a zlib
// stream, and requirements that apply to every image of the file. Opened
// read-only through the encrypted document base; never written.
//
// Reading fills a table dictionary under "requirement" and "firmware" (rows
// with camelCase keys; the rev column comes as "revision", "engSample" only
// when the file has the column). readFirmware() turns it into a firmware set
// ordered by ascending image type; every image names the file as its source.
// A file that cannot give whole images gives an empty set: a damaged or
// empty image stream, an image above ImageCompression::maxImageSize when
// inflated, or more than ImageCompression::maxImagesPerFile images, so that
// no caller ever installs an empty or cut image. errorText() says why.
// Every image records the file's SHA-256 as it was read (the same before
// and after the read, or nothing is read): the upgrade sends an image only
// while its file still has that digest.
//
// A file from outside is opened with openChecked(): opening copies the file
// whole, so anything but a regular file of at most maxFileSize bytes is
// refused before a byte of it is read.
//
// Thread affinity: the one thread that creates, uses and destroys it.
class KivoKFI : public KivoSQL
{
    Q_OBJECT
public:
    // A whole set of eight images, each of the largest an upgrade takes (its
    // write-enable names the length in 24 bits), and room for the tables.
    static constexpr qint64 maxFileSize = 8 * (qint64(1) << 24) + (qint64(1) << 20);

    explicit KivoKFI(const QString& path);

    // The file opened when it is a regular file of at most maxFileSize
    // bytes; otherwise null, and *refusal names the file and says why.
    static std::unique_ptr<KivoKFI> openChecked(const QString& path, QString* refusal = nullptr);

    QString path() const { return m_path; }

    bool readTables(QVariantHash& tables);
    // The record of one image row with its inflated bytes; null (and the
    // reason in *error) when the stream does not give a whole, non-empty image.
    static std::unique_ptr<Kivo::FirmwareRecord> firmwareFromRow(const QVariantHash& row, QString* error = nullptr);
    // Empty for every kind of failure.
    Kivo::FirmwareSet readFirmware();
    // Why the last readFirmware() gave an empty set; empty after a success.
    QString errorText() const { return m_error; }

    // Firmware image files come from outside and are only read.
    bool writeTables(const QVariantHash& tables) override;

private:
    const QString m_path;
    QString m_error;
};
