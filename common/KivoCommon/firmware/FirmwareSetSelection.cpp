#include "KivoCommon/firmware/FirmwareSetSelection.h"

#include "KivoCommon/qdx/FirmwareAppAlias.h"
#include "KivoCommon/system/Node.h"

#include <algorithm>

Kivo::FirmwareSetList filterFirmwareSetsByVersionLimit(const Kivo::FirmwareSetList& sets, const VersionList& limit)
{
    if (versionListIsZero(limit))
        return sets;
    Kivo::FirmwareSetList kept;
    for (const Kivo::FirmwareSet& set : sets) {
        if (std::all_of(set.begin(), set.end(), [&limit](const std::shared_ptr<Kivo::Firmware>& image) {
                return image && versionListLessOrEqual(image->version(), limit);
            }))
            kept.push_back(set);
    }
    return kept;
}

Kivo::FirmwareSetList firmwareSetsCompatibleWithNode(const Kivo::FirmwareSetList& sets, const Kivo::Node& node)
{
    Kivo::FirmwareSetList kept;
    for (const Kivo::FirmwareSet& set : sets) {
        if (countFirmwareCompatibleWithNode(set, node) > 0)
            kept.push_back(set);
    }
    return kept;
}

bool isOlderFirmwareSet(const Kivo::FirmwareSet& a, const Kivo::FirmwareSet& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    int older = 0;
    int newer = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (versionListLess(a[i]->version(), b[i]->version()))
            ++older;
        else if (versionListGreater(a[i]->version(), b[i]->version()))
            ++newer;
    }
    return newer < older;
}

Kivo::FirmwareSet newestFirmwareSet(const Kivo::FirmwareSetList& sets)
{
    if (sets.empty())
        return {};
    const Kivo::FirmwareSet* best = &sets.front();
    for (const Kivo::FirmwareSet& set : sets) {
        if (isOlderFirmwareSet(*best, set))
            best = &set;
    }
    return *best;
}

bool isFirmwareCompatibleWithNode(const std::shared_ptr<Kivo::Firmware>& image, const Kivo::Node& node)
{
    if (!image)
        return false;
    const std::vector<Kivo::AppSlot> records = image->isAsset() ? node.assets() : node.firmwareSlots();
    const unsigned app = mapFirmwareAppId(unsigned(image->appId()));
    const auto record = std::find_if(records.begin(), records.end(),
                                     [app](const Kivo::AppSlot& slot) { return slot.applicationId == app; });
    if (record == records.end())
        return true;
    return versionListLess(makeVersionList(record->major, record->minor, record->revision, record->build),
                           image->version());
}

unsigned countFirmwareCompatibleWithNode(const Kivo::FirmwareSet& set, const Kivo::Node& node)
{
    return unsigned(std::count_if(set.begin(), set.end(), [&node](const std::shared_ptr<Kivo::Firmware>& image) {
        return isFirmwareCompatibleWithNode(image, node);
    }));
}
