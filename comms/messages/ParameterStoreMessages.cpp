#include "comms/messages/ParameterStoreMessages.h"

#include "comms/messages/ReadResponseAdapter.h"
#include "comms/messages/ReplyDecoding.h"

#include "KivoCommon/LogCategories.h"

#include <tuple>

namespace KivoComms {

namespace {

constexpr uint8_t ScalarItem = 0x00;
constexpr uint8_t BlobItem = 0x01;
// The value of the closing scalar item of a register write.
constexpr uint32_t FinalItemValue = 1;
// Status of a blob entry whose store is not ready yet.
constexpr uint8_t StoreNotReady = ProgrammingStatus::StoreNotReady;
// Bit 23 of a full id, the top bit of its second byte, marks a blob parameter.
constexpr uint8_t BlobIdByteBit = 0x80;

// A blob whose size the 16-bit length field cannot hold would desynchronise
// everything the chair reads after it.
bool blobFits(const ByteVector& data, const char* kind, uint32_t id)
{
    if (data.size() <= BlobParameter::MaxSize)
        return true;
    qCWarning(logComms()).noquote() << kind << "not sent: blob" << id << "has" << data.size()
                                    << "bytes, more than a length field can describe";
    return false;
}

void appendBlob(ByteVector& bytes, uint32_t id, const ByteVector& data)
{
    appendUInt32(bytes, id);
    appendUInt16(bytes, static_cast<uint16_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
}

void appendPairs(ByteVector& bytes, const std::vector<ScalarParameter>& pairs)
{
    for (const ScalarParameter& pair : pairs) {
        appendUInt32(bytes, pair.id);
        appendUInt32(bytes, pair.value);
    }
}

void appendIds(ByteVector& bytes, const std::vector<uint32_t>& ids)
{
    for (const uint32_t id : ids)
        appendUInt32(bytes, id);
}

ByteVector idPayload(uint32_t id)
{
    ByteVector bytes;
    appendUInt32(bytes, id);
    return bytes;
}

// A write packet carries one blob (flag 0x04) or at most 15 scalar pairs.
template <typename Write>
bool writeFits(const Write& request, const char* kind)
{
    if (request.flags & WriteBlob)
        return blobFits(request.blob, kind, request.blobID);
    return request.numParams <= ScalarsPerRequest && request.params.size() <= ScalarsPerRequest;
}

// The end of a write packet: the blob or the scalar pairs.
template <typename Write>
void appendWriteData(ByteVector& bytes, const Write& request)
{
    if (request.flags & WriteBlob)
        appendBlob(bytes, request.blobID, request.blob);
    else
        appendPairs(bytes, request.params);
}

// The number processed and the status code, the two bytes of both write replies.
template <typename Reply>
std::unique_ptr<Reply> decodeWriteOutcome(const ByteVector& payload)
{
    return ReplyDecoding::decode<Reply>(payload, [](ByteScanner& scanner, Reply& reply) {
        if (scanner.size() < 2)
            return false;
        reply.processed = scanner.readUInt8();
        reply.statusCode = scanner.readUInt8();
        return true;
    });
}

template <typename Reply>
std::unique_ptr<Reply> decodeBulkRead(const ByteVector& payload)
{
    auto reply = std::make_unique<Reply>();
    if (!ReadResponseAdapter::decode(payload, *reply))
        reply->status = RecvType::PayloadUnusable;
    return reply;
}

std::unique_ptr<ParameterSearchReply> decodeSearchReply(const ByteVector& payload)
{
    constexpr std::size_t HeadSize = 2;
    constexpr std::size_t EntrySize = 8;
    if (payload.size() < HeadSize) {
        auto reply = std::make_unique<ParameterSearchReply>();
        reply->status = RecvType::PayloadUnusable;
        return reply;
    }
    if ((payload.size() - HeadSize) % EntrySize != 0)
        return nullptr;
    auto reply = std::make_unique<ParameterSearchReply>();
    ByteScanner scanner(payload);
    const uint8_t count = scanner.readUInt8();
    reply->moreToCome = ReplyDecoding::bit(scanner.readUInt8(), 0);
    reply->parameters.reserve((payload.size() - HeadSize) / EntrySize);
    while (!scanner.atEnd()) {
        ParameterSearchReply::Entry entry;
        entry.index = scanner.readUInt32();
        entry.value = scanner.readUInt32();
        reply->parameters.push_back(entry);
    }
    if (count != static_cast<uint8_t>(reply->parameters.size()))
        return nullptr;
    return reply;
}

} // namespace

bool operator==(const FailedObject& a, const FailedObject& b)
{
    return a.status == b.status && a.key == b.key;
}

bool operator==(const FailedNapiGroup& a, const FailedNapiGroup& b)
{
    return std::tie(a.status, a.napiName, a.prefix) == std::tie(b.status, b.napiName, b.prefix);
}

bool operator==(const BulkReadLists& a, const BulkReadLists& b)
{
    return a.scalars == b.scalars && a.blobs == b.blobs && a.failedObjects == b.failedObjects
        && a.failedNapiGroups == b.failedNapiGroups;
}

ByteVector encodePayload(const ReadParams& request)
{
    if (request.count != request.ids.size() || request.count > ScalarsPerRequest)
        return {};
    ByteVector bytes{request.flags, request.count};
    appendIds(bytes, request.ids);
    return bytes;
}

ByteVector encodePayload(const ReadParamsV2& request)
{
    ByteVector bytes;
    bytes.reserve(3 * request.napiGroups.size() + 4 * request.ids.size());
    for (const ReadParamsV2::NapiGroup& group : request.napiGroups) {
        bytes.push_back(0x00);
        bytes.push_back(group.napiName);
        bytes.push_back(group.function);
    }
    appendIds(bytes, request.ids);
    return bytes;
}

ByteVector encodePayload(const QvkReadRegistersRequest& request)
{
    ByteVector bytes;
    appendIds(bytes, request.ids);
    return bytes;
}

ByteVector encodePayload(const QvkWriteRegistersRequest& request)
{
    ByteVector bytes;
    for (const BlobParameter& blob : request.blobs) {
        if (!blobFits(blob.data, "QvkWriteRegistersRequest", blob.id))
            return {};
        bytes.push_back(BlobItem);
        appendBlob(bytes, blob.id, blob.data);
    }
    for (const ScalarParameter& scalar : request.scalars) {
        bytes.push_back(ScalarItem);
        appendUInt32(bytes, scalar.id);
        appendUInt32(bytes, scalar.value);
    }
    bytes.push_back(ScalarItem);
    appendUInt32(bytes, request.finalId);
    appendUInt32(bytes, FinalItemValue);
    return bytes;
}

ByteVector encodePayload(const ParameterSearchStart& request)
{
    return {request.napiName, request.napiVersion, request.function};
}

ByteVector encodePayload(const AddParamID& request)
{
    return idPayload(request.id);
}

ByteVector encodePayload(const RemoveParamObject& request)
{
    return idPayload(request.id);
}

ByteVector encodePayload(const AddV3ParamIDs& request)
{
    ByteVector bytes{static_cast<uint8_t>(request.objectId), request.prefix, request.kind,
                     static_cast<uint8_t>(request.ids.size())};
    appendIds(bytes, request.ids);
    return bytes;
}

ByteVector encodePayload(const WriteParams& request)
{
    if (!writeFits(request, "WriteParams"))
        return {};
    ByteVector bytes;
    appendUInt16(bytes, request.totalParams);
    appendUInt16(bytes, request.secondHeader);
    bytes.push_back(request.flags);
    bytes.push_back(request.numParams);
    appendWriteData(bytes, request);
    return bytes;
}

ByteVector encodePayload(const WriteParamsV2& request)
{
    if (!writeFits(request, "WriteParamsV2"))
        return {};
    ByteVector bytes;
    appendUInt16(bytes, request.totalParams);
    bytes.push_back(static_cast<uint8_t>(request.flowControl));
    bytes.push_back(request.functionIndex);
    bytes.push_back(request.flags);
    bytes.push_back(request.numParams);
    if (request.flags & WriteNapiFields) {
        bytes.push_back(request.napiName);
        bytes.push_back(request.paramType);
    }
    if (request.flags & WriteUserFunction)
        bytes.push_back(request.userFuncID);
    if (request.flags & WriteGyroState)
        bytes.push_back(static_cast<uint8_t>(request.gyroState));
    appendWriteData(bytes, request);
    return bytes;
}

std::unique_ptr<ReadParamsReply> decodeReply(const ByteVector& payload, const ReadParams&)
{
    return ReplyDecoding::decode<ReadParamsReply>(payload, [](ByteScanner& scanner, ReadParamsReply& reply) {
        constexpr std::size_t BlobHeadSize = 7; // status, id, length
        constexpr std::size_t ScalarEntrySize = 9;
        if (scanner.atEnd())
            return false;
        reply.count = scanner.readUInt8();
        if (reply.count == 0)
            return true;
        if (scanner.size() < 6)
            return false;
        if (scanner.peekUInt8(2) & BlobIdByteBit) {
            // Payload byte 3 holds bit 23 of the first id.
            reply.blobReply = true;
            if (reply.count != 1)
                return false;
            const std::size_t entrySize = scanner.remaining();
            reply.blobStatus = scanner.readUInt8();
            reply.retryRequired = reply.blobStatus == StoreNotReady;
            reply.blobId = scanner.readUInt32();
            reply.blobLength = scanner.readUInt16();
            if (entrySize < BlobHeadSize || entrySize != BlobHeadSize + reply.blobLength)
                return false;
            reply.blobData = scanner.readRest();
            return true;
        }
        if (scanner.size() != ScalarEntrySize * reply.count + 1)
            return false;
        reply.entries.reserve(reply.count);
        while (!scanner.atEnd()) {
            ReadParamsReply::Entry entry;
            entry.status = scanner.readUInt8();
            entry.id = scanner.readUInt32();
            entry.value = scanner.readUInt32();
            reply.entries.push_back(entry);
        }
        return true;
    });
}

std::unique_ptr<ReadParamsReplyV2> decodeReply(const ByteVector& payload, const ReadParamsV2&)
{
    return decodeBulkRead<ReadParamsReplyV2>(payload);
}

std::unique_ptr<QvkReadRegistersResponse> decodeReply(const ByteVector& payload, const QvkReadRegistersRequest&)
{
    return decodeBulkRead<QvkReadRegistersResponse>(payload);
}

std::unique_ptr<QvkWriteRegistersResponse> decodeReply(const ByteVector& payload, const QvkWriteRegistersRequest&)
{
    return decodeWriteOutcome<QvkWriteRegistersResponse>(payload);
}

std::unique_ptr<ParameterSearchReply> decodeReply(const ByteVector& payload, const ParameterSearchStart&)
{
    return decodeSearchReply(payload);
}

std::unique_ptr<ParameterSearchReply> decodeReply(const ByteVector& payload, const ParameterSearchNext&)
{
    return decodeSearchReply(payload);
}

std::unique_ptr<WriteParamsReply> decodeReply(const ByteVector& payload, const WriteParams&)
{
    return decodeWriteOutcome<WriteParamsReply>(payload);
}

std::unique_ptr<WriteParamsReply> decodeReply(const ByteVector& payload, const WriteParamsV2&)
{
    return decodeWriteOutcome<WriteParamsReply>(payload);
}

} // namespace KivoComms
