#include "KivoCommon/firmware/FirmwareRecord.h"

#include "KivoCommon/files/PrivateTempFolder.h"

#include <QFile>

namespace Kivo {

FirmwareRecord::~FirmwareRecord()
{
    removeImageFile();
}

bool FirmwareRecord::setImageData(const QByteArray& bytes)
{
    return setImageData(bytes, PrivateTempFolder::instance());
}

bool FirmwareRecord::setImageData(const QByteArray& bytes, const PrivateTempFolder& folder)
{
    if (bytes.isEmpty()) {
        removeImageFile();
        return false;
    }
    if (m_imageFile.isEmpty())
        m_imageFile = folder.createFile();
    if (m_imageFile.isEmpty())
        return false;
    QFile file(m_imageFile);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        // A half-written image must never be read back as the image.
        removeImageFile();
        return false;
    }
    return true;
}

QByteArray FirmwareRecord::imageData() const
{
    if (m_imageFile.isEmpty())
        return QByteArray();
    QFile file(m_imageFile);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void FirmwareRecord::removeImageFile()
{
    if (!m_imageFile.isEmpty())
        QFile::remove(m_imageFile);
    m_imageFile.clear();
}

} // namespace Kivo
