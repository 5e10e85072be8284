#include "FirmwareLines.h"

#include "KivoCommon/firmware/Firmware.h"

namespace FirmwareLines {

namespace {

QString typeName(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("boot");
    case 1:
        return QStringLiteral("iap");
    case 2:
        return QStringLiteral("application");
    case 3:
        return QStringLiteral("display");
    default:
        return type >= Kivo::Firmware::FirstAssetType
            ? QStringLiteral("asset %1").arg(type - Kivo::Firmware::FirstAssetType)
            : QStringLiteral("type %1").arg(type);
    }
}

} // namespace

QString image(const Kivo::Firmware& image)
{
    const Kivo::FirmwareRecord& r = image.data();
    return QStringLiteral("image %1 app %2 version %3 %4 upgrade-type %5 start 0x%6 bytes %7")
        .arg(typeName(r.type))
        .arg(r.app)
        .arg(versionListToString(image.version(), 4))
        .arg(r.engSample ? QStringLiteral("engineering-sample") : QStringLiteral("release"))
        .arg(r.upgradeType)
        .arg(image.startAddress(), 0, 16)
        .arg(image.imageData().size());
}

QString requirement(const Kivo::FirmwareReq& requirement)
{
    return QStringLiteral("requirement variant %1 hardware %2-%3 from %4.%5.%6")
        .arg(requirement.hwVariant())
        .arg(requirement.hwVersionMin())
        .arg(requirement.hwVersionMax())
        .arg(requirement.swMajorMin())
        .arg(requirement.swMinorMin())
        .arg(requirement.swRevMin());
}

} // namespace FirmwareLines
