#include "gui/bundle/FirmwareSetText.h"

#include "KivoCommon/firmware/FirmwareReq.h"
#include "KivoCommon/qdx/KivoQDX.h"

namespace FirmwareSetText {

QStringList supportedHardwareVariants(const Kivo::FirmwareSet& set)
{
    QStringList names;
    for (const std::shared_ptr<Kivo::Firmware>& image : set) {
        if (!image)
            continue;
        for (const std::shared_ptr<Kivo::FirmwareReq>& requirement : image->requirements()) {
            if (requirement)
                names << KivoQDX::instance().variantName(requirement->hwVariant());
        }
    }
    names.removeDuplicates();
    names.sort(Qt::CaseSensitive);
    return names;
}

QString shortVersion(const VersionList& version)
{
    return versionListToString(version, 3);
}

bool isLeftOutOfNewBundles(int app)
{
    return app >= 6 && app <= 8;
}

} // namespace FirmwareSetText
