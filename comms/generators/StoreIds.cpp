/*
 * Filters a directory's blob list; it compares only the low 24 bits, so the directory is dropped
 * under any prefix.
 */
#include "comms/generators/StoreIds.h"

namespace KivoComms::StoreIds {

std::vector<uint32_t> blobsToRead(const std::vector<uint32_t>& directoryBlobs)
{
    std::vector<uint32_t> ids;
    ids.reserve(directoryBlobs.size());
    for (uint32_t id : directoryBlobs)
        if ((id & BaseIdMask) != CentralDirectoryBaseId)
            ids.push_back(id);
    return ids;
}

} // namespace KivoComms::StoreIds
