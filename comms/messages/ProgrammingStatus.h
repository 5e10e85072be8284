#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"

#include <memory>
#include <string>

namespace KivoComms {

// The programming status reply (type 0x24) of the parameter store.
//   payload byte  field
//   0             programmingStatus (49: the store is not ready yet)
// An empty payload: decode status 3, status 0. Later bytes are ignored.
//
// It is the expected reply of the store-changing kinds and an answer any
// request may get instead of its own. Plain data; owned by one thread at a time.
struct ProgrammingStatus : RecvType
{
    static constexpr uint8_t Type = 0x24;
    static constexpr uint8_t StoreNotReady = 49;

    uint8_t programmingStatus = 0;

    static std::unique_ptr<ProgrammingStatus> decode(const ByteVector& payload);
    static std::string toString(const ProgrammingStatus* reply);
};

} // namespace KivoComms
