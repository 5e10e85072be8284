#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class PrivateTempFolder;

namespace Kivo {

// The record of one firmware image as a firmware file or bundle holds it.
// The image bytes are not kept in memory: they live in a file of the
// process's private temporary folder (0600, created exclusively, swept at the
// next start should the process die), made on the first setImageData() and
// removed with the record.
//
// type: 0 boot loader, 1 in-application programmer, 2 application, 3 display
// application; 256 and above are assets (asset slot = type - 256).
// upgradeType: 0 normal firmware, 1..8 chair configuration data, 10 assets.
//
// Thread affinity: owned by one Firmware; used by one thread at a time.
struct FirmwareRecord
{
    int32_t id = 0; // row id in the file it came from
    int32_t app = 0;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t rev = 0;
    int32_t build = 0;
    int32_t type = 2;
    int32_t upgradeType = 0;
    bool engSample = false;
    uint32_t startAddr = 0;

    FirmwareRecord() = default;
    ~FirmwareRecord();
    FirmwareRecord(const FirmwareRecord&) = delete;
    FirmwareRecord& operator=(const FirmwareRecord&) = delete;

    // Writes the uncompressed image to the record's file (made in folder on
    // first use). False, with no image kept, when the bytes are empty or the
    // file cannot be made or written whole: a reader must then fail its load
    // instead of offering an empty image.
    [[nodiscard]] bool setImageData(const QByteArray& bytes);
    [[nodiscard]] bool setImageData(const QByteArray& bytes, const PrivateTempFolder& folder);

    // The whole image; empty when none was written or the file cannot be read.
    QByteArray imageData() const;
    bool hasImageData() const { return !m_imageFile.isEmpty(); }
    // The file's path (empty before the first successful write).
    QString imageFilePath() const { return m_imageFile; }

private:
    void removeImageFile();

    QString m_imageFile;
};

} // namespace Kivo
