#pragma once

#include <cstdint>
#include <vector>

namespace KivoComms {

// Full ids of the chair store's own parameters and the id tests the read
// and write generators share.
namespace StoreIds {

constexpr uint32_t BaseIdMask = 0x00FFFFFF;
// Bit 23 of a base id marks a blob parameter in a store read.
constexpr uint32_t BlobBit = 0x00800000;
constexpr uint32_t CentralDirectoryBaseId = 0x80002F;
constexpr uint32_t CentralDirectoryId = 0x0180002F;

// A directory's blob list without the directory itself, in list order.
std::vector<uint32_t> blobsToRead(const std::vector<uint32_t>& directoryBlobs);

} // namespace StoreIds

} // namespace KivoComms
