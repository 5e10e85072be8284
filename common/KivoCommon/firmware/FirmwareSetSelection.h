#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/firmware/Firmware.h"

#include <memory>

namespace Kivo {
class Node;
}

// Narrowing a list of firmware sets down to the set to install on one node
// of the connected chair. Free functions over values, reentrant.

// All sets when no element of limit is above 0; otherwise the sets every
// image of which is at or below limit over the common prefix ({6, 2} admits
// 6.2.9.1 and rejects 6.3.0.0).
Kivo::FirmwareSetList filterFirmwareSetsByVersionLimit(const Kivo::FirmwareSetList& sets, const VersionList& limit);

// The sets with at least one image that would give the node something new.
Kivo::FirmwareSetList firmwareSetsCompatibleWithNode(const Kivo::FirmwareSetList& sets, const Kivo::Node& node);

// a is older than b: fewer images, or at equal size fewer positions where a
// is newer than positions where it is older.
bool isOlderFirmwareSet(const Kivo::FirmwareSet& a, const Kivo::FirmwareSet& b);

// The newest set (the earlier one on a tie); empty for an empty list.
Kivo::FirmwareSet newestFirmwareSet(const Kivo::FirmwareSetList& sets);

// The node holds no record of the image's application (22 counts as 7) among
// its assets (for an asset) or firmware slots, or its first such record is older.
bool isFirmwareCompatibleWithNode(const std::shared_ptr<Kivo::Firmware>& image, const Kivo::Node& node);

unsigned countFirmwareCompatibleWithNode(const Kivo::FirmwareSet& set, const Kivo::Node& node);
