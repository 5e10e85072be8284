#pragma once

#include "KivoCommon/ParameterRecords.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/ProgrammingStatus.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>
#include <string>
#include <vector>

// Messages that read or change the chair's parameter store: plain and bulk
// reads, register reads and writes, the parameter search, the writes and the
// store edits answered by a programming status. Integers big-endian.
//
// Requests
//   ReadParams       flags, count, ids (4 each); empty unless count equals
//                    the number of ids and is at most 15
//   ReadParamsV2     per NAPI group 00 napiName function, then ids (4 each)
//   QvkReadRegistersRequest   ids (4 each)
//   QvkWriteRegistersRequest  per blob 01 id (4) length (2) data; per scalar
//                    00 id (4) value (4); then 00 finalId (4) 00 00 00 01
//   ParameterSearchStart  napiName, napiVersion, function
//   AddParamID, RemoveParamObject  id (4)
//   AddV3ParamIDs    objectId low byte, prefix, kind, count (low 8 bits), ids
//   WriteParams      totalParams (2), secondHeader (2), flags, numParams;
//                    flag 0x04: blobID (4), length (2), data; else pairs
//                    id (4) value (4); empty for more than 15 pairs
//   WriteParamsV2    totalParams (2), flowControl (low 8 bits), functionIndex,
//                    flags, numParams; 0x08: napiName, paramType; 0x10:
//                    userFuncID; 0x20: gyroState (low 8 bits); then as WriteParams
//   A blob of more than 65535 bytes cannot be described by its length field:
//   its request is sent empty, with a warning, rather than corrupting the store.
// Replies
//   ReadParamsReply (0x21)  0 count; count 0: empty reply; fewer than 6
//                    bytes: status 3. Byte 3 bit 7 set (a blob id): count must
//                    be 1 and bytes 1... exactly status, id (4), length (2),
//                    length data bytes, else status 3 (data empty); status 49:
//                    retryRequired. Otherwise exactly count entries of status,
//                    id (4), value (4), else status 3.
//   ReadParamsReplyV2 (0x56), QvkReadRegistersResponse (0x61)  the read-
//                    response payload, decoded by the SQL engine
//                    (ReadResponseAdapter.h); undecodable: status 3, no lists
//   QvkWriteRegistersResponse (0x63), WriteParamsReply (0x23)  processed,
//                    status code; fewer than 2 bytes: status 3
//   ParameterSearchReply (0x4D)  0 number of entries, 1 bit 0 more to come,
//                    then entries of index (4), value (4); 0 or 1 bytes:
//                    status 3; a partial entry or a number that is not the
//                    entries' count: no reply at all
// Plain data; owned by one thread at a time.

namespace KivoComms {

// A parameter the chair could not read, with its status.
struct FailedObject
{
    uint8_t status = 0;
    uint32_t key = 0;
};

// A NAPI group (NAPI name, function prefix) the chair could not read.
struct FailedNapiGroup
{
    uint8_t status = 0;
    uint8_t napiName = 0;
    uint8_t prefix = 0;
};

bool operator==(const FailedObject& a, const FailedObject& b);
bool operator==(const FailedNapiGroup& a, const FailedNapiGroup& b);

// The four lists of a bulk-read reply, in reply order.
struct BulkReadLists
{
    std::vector<ScalarParameter> scalars;
    std::vector<BlobParameter> blobs;
    std::vector<FailedObject> failedObjects;
    std::vector<FailedNapiGroup> failedNapiGroups;
};

bool operator==(const BulkReadLists& a, const BulkReadLists& b);

// Carried unchanged in WriteParamsV2; the senders choose the values.
enum DataFlowControl : int32_t {};
enum GyroState : int32_t { GyroStateNotSet = -1 };

// Reply 0x21: one blob or up to 15 scalar entries.
struct ReadParamsReply : RecvType
{
    static constexpr uint8_t Type = 0x21;

    struct Entry
    {
        uint8_t status = 0;
        uint32_t id = 0;
        uint32_t value = 0;
    };

    bool blobReply = false;
    uint8_t count = 0;
    uint8_t blobStatus = 0;
    uint32_t blobId = 0;
    uint16_t blobLength = 0;
    ByteVector blobData;
    std::vector<Entry> entries;

    static std::string toString(const ReadParamsReply* reply);
};

// Reply 0x56.
struct ReadParamsReplyV2 : RecvType, BulkReadLists
{
    static constexpr uint8_t Type = 0x56;

    static std::string toString(const ReadParamsReplyV2* reply);
};

// Reply 0x61.
struct QvkReadRegistersResponse : RecvType, BulkReadLists
{
    static constexpr uint8_t Type = 0x61;

    static std::string toString(const QvkReadRegistersResponse* reply);
};

// Reply 0x63.
struct QvkWriteRegistersResponse : RecvType
{
    static constexpr uint8_t Type = 0x63;

    int32_t processed = 0;
    uint8_t statusCode = 0;

    static std::string toString(const QvkWriteRegistersResponse* reply);
};

// Reply 0x4D, to ParameterSearchStart and ParameterSearchNext.
struct ParameterSearchReply : RecvType
{
    static constexpr uint8_t Type = 0x4D;

    struct Entry
    {
        uint32_t index = 0;
        uint32_t value = 0;
    };

    bool moreToCome = false;
    std::vector<Entry> parameters;

    static std::string toString(const ParameterSearchReply* reply);
};

// Reply 0x23, to WriteParams and WriteParamsV2.
struct WriteParamsReply : RecvType
{
    static constexpr uint8_t Type = 0x23;
    // The status code of a write the chair took; any other is a refusal.
    static constexpr uint8_t Accepted = 0x00;

    uint8_t processed = 0;
    uint8_t statusCode = 0;

    static std::string toString(const WriteParamsReply* reply);
};

// A write reply that came, decoded, and says the chair took the write.
inline bool isWriteAccepted(const std::unique_ptr<WriteParamsReply>& reply)
{
    return isReplyOk(reply) && reply->statusCode == WriteParamsReply::Accepted;
}

// Request 0x20: up to 15 scalars, or one blob (flags 1).
struct ReadParams : RequestKind<0x20, ReadParamsReply>
{
    uint8_t flags = 0;
    uint8_t count = 0;
    std::vector<uint32_t> ids;

    ReadParams() = default;
    ReadParams(uint8_t readFlags, std::vector<uint32_t> parameterIds)
        : flags(readFlags)
        , count(static_cast<uint8_t>(parameterIds.size()))
        , ids(std::move(parameterIds))
    {
    }
};

// Request 0x55: bulk read by ids and NAPI groups.
struct ReadParamsV2 : RequestKind<0x55, ReadParamsReplyV2>
{
    struct NapiGroup
    {
        uint8_t function = 0;
        uint8_t napiName = 0;
    };

    std::vector<uint32_t> ids;
    std::vector<NapiGroup> napiGroups;

    ReadParamsV2() = default;
    explicit ReadParamsV2(std::vector<uint32_t> parameterIds)
        : ids(std::move(parameterIds))
    {
    }
};

// Request 0x60.
struct QvkReadRegistersRequest : RequestKind<0x60, QvkReadRegistersResponse>
{
    std::vector<uint32_t> ids;

    QvkReadRegistersRequest() = default;
    explicit QvkReadRegistersRequest(std::vector<uint32_t> registerIds)
        : ids(std::move(registerIds))
    {
    }
};

// Request 0x62.
struct QvkWriteRegistersRequest : RequestKind<0x62, QvkWriteRegistersResponse>
{
    std::vector<BlobParameter> blobs;
    std::vector<ScalarParameter> scalars;
    uint32_t finalId = 0;

    QvkWriteRegistersRequest() = default;
    QvkWriteRegistersRequest(std::vector<BlobParameter> registerBlobs, std::vector<ScalarParameter> registerScalars,
                             uint32_t finalRegisterId)
        : blobs(std::move(registerBlobs))
        , scalars(std::move(registerScalars))
        , finalId(finalRegisterId)
    {
    }
};

// Request 0x4C; filled field by field by the search generator.
struct ParameterSearchStart : RequestKind<0x4C, ParameterSearchReply>
{
    uint8_t napiName = 0;
    uint8_t napiVersion = 0;
    uint8_t function = 0;

    static std::string toString(const ParameterSearchStart* request);
};

// Request 0x4E.
struct ParameterSearchNext : RequestKind<0x4E, ParameterSearchReply, Payload::None>
{
};

// Request 0x26.
struct ClearParamStore : RequestKind<0x26, ProgrammingStatus, Payload::None>
{
};

// Request 0x25; filled by the write generators.
struct AddParamID : RequestKind<0x25, ProgrammingStatus>
{
    uint32_t id = 0;
};

// Request 0x4F; filled by the V3 write generator.
struct RemoveParamObject : RequestKind<0x4F, ProgrammingStatus>
{
    uint32_t id = 0;
};

// Request 0x4B; filled by the V3 write generator.
struct AddV3ParamIDs : RequestKind<0x4B, ProgrammingStatus>
{
    uint32_t objectId = 0;
    uint8_t prefix = 0;
    uint8_t kind = 0;
    std::vector<uint32_t> ids;
};

// The flags byte of WriteParams and WriteParamsV2.
enum WriteFlags : uint8_t {
    WriteFirstPacket = 0x01,
    WriteLastPacket = 0x02,
    WriteBlob = 0x04,          // one blob instead of scalar pairs
    WriteNapiFields = 0x08,    // V2: napiName and paramType present
    WriteUserFunction = 0x10,  // V2: userFuncID present
    WriteGyroState = 0x20,     // V2: gyroState present
};

// The most scalar pairs one write or read request carries.
constexpr std::size_t ScalarsPerRequest = 15;

// Request 0x22: up to 15 scalar pairs, or one blob (flag 0x04).
struct WriteParams : RequestKind<0x22, WriteParamsReply>
{
    uint16_t totalParams = 0;
    uint16_t secondHeader = 0;
    uint8_t flags = 0;
    uint8_t numParams = 0;
    std::vector<ScalarParameter> params;
    uint32_t blobID = 0;
    uint16_t blobLength = 0;
    ByteVector blob;

    WriteParams() = default;
    // Scalar form.
    WriteParams(uint16_t total, uint16_t second, uint8_t writeFlags, std::vector<ScalarParameter> pairs)
        : totalParams(total)
        , secondHeader(second)
        , flags(writeFlags)
        , numParams(static_cast<uint8_t>(pairs.size()))
        , params(std::move(pairs))
    {
    }
    // Blob form.
    WriteParams(uint16_t total, uint16_t second, uint8_t writeFlags, uint32_t id, ByteVector bytes)
        : totalParams(total)
        , secondHeader(second)
        , flags(writeFlags)
        , numParams(1)
        , blobID(id)
        , blobLength(static_cast<uint16_t>(bytes.size()))
        , blob(std::move(bytes))
    {
    }
};

// Request 0x2E: WriteParams with flow control, function and optional fields.
struct WriteParamsV2 : RequestKind<0x2E, WriteParamsReply>
{
    using DataFlowControl = KivoComms::DataFlowControl;
    using GyroState = KivoComms::GyroState;

    uint16_t totalParams = 0;
    DataFlowControl flowControl = DataFlowControl(0);
    uint8_t functionIndex = 0;
    uint8_t flags = 0;
    uint8_t numParams = 0;
    uint8_t napiName = 0;
    uint8_t paramType = 0;
    uint8_t userFuncID = 0;
    GyroState gyroState = GyroStateNotSet;
    uint32_t blobID = 0;
    std::vector<ScalarParameter> params;
    uint16_t blobLength = 0;
    ByteVector blob;

    WriteParamsV2() = default;
    // Scalar form.
    WriteParamsV2(uint16_t total, DataFlowControl flow, uint8_t function, uint8_t writeFlags,
                  std::vector<ScalarParameter> pairs, uint8_t userFunction, GyroState gyro)
        : totalParams(total)
        , flowControl(flow)
        , functionIndex(function)
        , flags(writeFlags)
        , numParams(static_cast<uint8_t>(pairs.size()))
        , userFuncID(userFunction)
        , gyroState(gyro)
        , params(std::move(pairs))
    {
    }
    // Blob form.
    WriteParamsV2(DataFlowControl flow, uint8_t function, uint8_t writeFlags, uint32_t id, ByteVector bytes,
                  uint8_t userFunction = 0, GyroState gyro = GyroStateNotSet)
        : totalParams(1)
        , flowControl(flow)
        , functionIndex(function)
        , flags(writeFlags)
        , numParams(1)
        , userFuncID(userFunction)
        , gyroState(gyro)
        , blobID(id)
        , blobLength(static_cast<uint16_t>(bytes.size()))
        , blob(std::move(bytes))
    {
    }

    static std::string toString(const WriteParamsV2* request);
};

ByteVector encodePayload(const ReadParams& request);
ByteVector encodePayload(const ReadParamsV2& request);
ByteVector encodePayload(const QvkReadRegistersRequest& request);
ByteVector encodePayload(const QvkWriteRegistersRequest& request);
ByteVector encodePayload(const ParameterSearchStart& request);
ByteVector encodePayload(const AddParamID& request);
ByteVector encodePayload(const RemoveParamObject& request);
ByteVector encodePayload(const AddV3ParamIDs& request);
ByteVector encodePayload(const WriteParams& request);
ByteVector encodePayload(const WriteParamsV2& request);

std::unique_ptr<ReadParamsReply> decodeReply(const ByteVector& payload, const ReadParams& request);
std::unique_ptr<ReadParamsReplyV2> decodeReply(const ByteVector& payload, const ReadParamsV2& request);
std::unique_ptr<QvkReadRegistersResponse> decodeReply(const ByteVector& payload, const QvkReadRegistersRequest& request);
std::unique_ptr<QvkWriteRegistersResponse> decodeReply(const ByteVector& payload,
                                                       const QvkWriteRegistersRequest& request);
std::unique_ptr<ParameterSearchReply> decodeReply(const ByteVector& payload, const ParameterSearchStart& request);
std::unique_ptr<ParameterSearchReply> decodeReply(const ByteVector& payload, const ParameterSearchNext& request);
std::unique_ptr<WriteParamsReply> decodeReply(const ByteVector& payload, const WriteParams& request);
std::unique_ptr<WriteParamsReply> decodeReply(const ByteVector& payload, const WriteParamsV2& request);

} // namespace KivoComms
