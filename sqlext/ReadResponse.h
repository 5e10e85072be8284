#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// The decoded payload of a bulk-read reply (0x56 and 0x61): the values the
// chair sent and what it could not read. Plain data; the chair link maps it
// onto its own parameter records. Value type, reentrant.
struct ReadResponse
{
    struct Scalar
    {
        uint32_t key = 0;
        uint32_t value = 0;
    };
    struct Blob
    {
        uint32_t key = 0;
        QByteArray data;
    };
    struct FailedObject
    {
        uint8_t status = 0;
        uint32_t key = 0;
    };
    struct FailedNapiGroup
    {
        uint8_t status = 0;
        uint8_t napi = 0;
        uint8_t prefix = 0;
    };

    std::vector<Scalar> scalars;
    std::vector<Blob> blobs;
    std::vector<FailedObject> failedObjects;
    std::vector<FailedNapiGroup> failedNapiGroups;
    // Set when the payload could not be decoded completely; the lists then
    // hold what was read before the fault.
    bool error = false;
};

bool operator==(const ReadResponse::Scalar& a, const ReadResponse::Scalar& b);
bool operator==(const ReadResponse::Blob& a, const ReadResponse::Blob& b);
bool operator==(const ReadResponse::FailedObject& a, const ReadResponse::FailedObject& b);
bool operator==(const ReadResponse::FailedNapiGroup& a, const ReadResponse::FailedNapiGroup& b);
bool operator==(const ReadResponse& a, const ReadResponse& b);
