#pragma once

#include "comms/messages/ByteVector.h"

#include "KivoCommon/NapiData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace KivoChairSim {

// One NAPI the store holds (an ID object of the central directory) with the
// base ids of its parameters; a per-function NAPI (kind 2) holds values for
// each of its functions, a chair-wide one (kind 1) under prefix 1.
struct StoreObject
{
    static constexpr int ChairWide = 1;
    static constexpr int PerFunction = 2;

    uint8_t napiName = 0;
    uint8_t napiVersion = 0;
    int kind = ChairWide;
    std::vector<uint32_t> baseIds;  // 24-bit base ids, in store order
    std::vector<uint8_t> functions; // the functions holding values (kind 2)
};

// The initial content of the simulated chair's parameter store.
// Value type; reentrant.
struct StoreProfile
{
    // Full ids of the store's own parameters.
    static constexpr uint32_t NapiTableId = 0x01800006;
    static constexpr uint32_t DirectoryId = 0x0180002F;
    static constexpr uint32_t StoreVersionId = 0x01000320;

    std::vector<StoreObject> objects;
    // Scalar values by full id; missing parameters of an object read 0.
    std::map<uint32_t, uint32_t> scalars;
    // Blob values by full id, the NAPI table among them (the directory is
    // made from the store's content whenever it is read).
    std::map<uint32_t, KivoComms::ByteVector> blobs;
    uint8_t directoryVersionMajor = 3;
    uint8_t directoryVersionMinor = 0;
    // The most objects (ID objects, value objects and blobs) the store holds.
    std::size_t capacity = 4096;
    // The chair accepts only WriteParamsV2: WriteParams is answered 0x50.
    bool writeParamsV2Only = false;
};

} // namespace KivoChairSim
