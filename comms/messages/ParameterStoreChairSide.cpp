#include "comms/messages/ParameterStoreChairSide.h"

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ReadResponseAdapter.h"

namespace KivoComms {

namespace {

constexpr uint8_t ReadBlob = 0x01;
constexpr std::size_t GroupSize = 3;
constexpr uint32_t IdObjectKind1 = 0x01010000;
constexpr uint32_t IdObjectKind2 = 0x01020000;
constexpr uint32_t ValueObjectCode = 0x01030000;
constexpr uint32_t VersionCode = 0x01100000;
constexpr uint8_t RegisterScalarItem = 0x00;
constexpr uint8_t RegisterBlobItem = 0x01;
constexpr std::size_t RegisterScalarItemSize = 9;
constexpr uint32_t FinalRegisterItemValue = 1;

bool readIds(ByteScanner& scanner, std::size_t count, std::vector<uint32_t>& ids)
{
    if (scanner.remaining() != 4 * count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        ids.push_back(scanner.readUInt32());
    return true;
}

// The blob or the pairs that end a write packet.
template <typename Write>
bool readWriteData(ByteScanner& scanner, Write& request)
{
    if (request.flags & WriteBlob) {
        if (scanner.remaining() < 6)
            return false;
        request.blobID = scanner.readUInt32();
        request.blobLength = scanner.readUInt16();
        // A length that is not what follows would store another blob than
        // the one sent.
        if (scanner.remaining() != request.blobLength)
            return false;
        request.blob = scanner.readRest();
        return true;
    }
    if (request.numParams > ScalarsPerRequest || scanner.remaining() != 8u * request.numParams)
        return false;
    for (int i = 0; i < request.numParams; ++i) {
        ScalarParameter pair;
        pair.id = scanner.readUInt32();
        pair.value = scanner.readUInt32();
        request.params.push_back(pair);
    }
    return true;
}

void putEntry(ByteVector& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    bytes.push_back(0x00);
    bytes.push_back(0x00);
}

template <typename Kind, typename Read>
bool decodeWith(const ByteVector& payload, Kind& request, Read read)
{
    Kind decoded;
    ByteScanner scanner(payload);
    try {
        if (!read(scanner, decoded))
            return false;
    } catch (const ByteScanner::UnexpectedEOF&) {
        return false;
    }
    request = std::move(decoded);
    return true;
}

} // namespace

bool decodeRequest(const ByteVector& payload, ReadParams& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, ReadParams& read) {
        read.flags = scanner.readUInt8();
        read.count = scanner.readUInt8();
        if (read.count > ScalarsPerRequest || ((read.flags & ReadBlob) && read.count != 1))
            return false;
        return readIds(scanner, read.count, read.ids);
    });
}

bool decodeRequest(const ByteVector& payload, ReadParamsV2& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, ReadParamsV2& read) {
        while (scanner.has(GroupSize) && scanner.peekUInt8() == 0x00) {
            scanner.skip(1);
            ReadParamsV2::NapiGroup group;
            group.napiName = scanner.readUInt8();
            group.function = scanner.readUInt8();
            read.napiGroups.push_back(group);
        }
        if (scanner.remaining() % 4 != 0)
            return false;
        return readIds(scanner, scanner.remaining() / 4, read.ids);
    });
}

bool decodeRequest(const ByteVector& payload, QvkReadRegistersRequest& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, QvkReadRegistersRequest& read) {
        if (scanner.remaining() % 4 != 0)
            return false;
        return readIds(scanner, scanner.remaining() / 4, read.ids);
    });
}

bool decodeRequest(const ByteVector& payload, QvkWriteRegistersRequest& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, QvkWriteRegistersRequest& read) {
        while (scanner.peekUInt8() == RegisterBlobItem) {
            scanner.skip(1);
            BlobParameter blob;
            blob.id = scanner.readUInt32();
            blob.data = scanner.readBytes(scanner.readUInt16());
            read.blobs.push_back(std::move(blob));
        }
        // What is left is scalar items only, the closing one last.
        if (scanner.remaining() == 0 || scanner.remaining() % RegisterScalarItemSize != 0)
            return false;
        while (scanner.remaining() > RegisterScalarItemSize) {
            if (scanner.readUInt8() != RegisterScalarItem)
                return false;
            ScalarParameter scalar;
            scalar.id = scanner.readUInt32();
            scalar.value = scanner.readUInt32();
            read.scalars.push_back(scalar);
        }
        if (scanner.readUInt8() != RegisterScalarItem)
            return false;
        read.finalId = scanner.readUInt32();
        return scanner.readUInt32() == FinalRegisterItemValue;
    });
}

bool decodeRequest(const ByteVector& payload, ParameterSearchStart& request)
{
    if (payload.size() != 3)
        return false;
    request.napiName = payload[0];
    request.napiVersion = payload[1];
    request.function = payload[2];
    return true;
}

bool decodeRequest(const ByteVector& payload, AddParamID& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, AddParamID& read) {
        read.id = scanner.readUInt32();
        return scanner.atEnd();
    });
}

bool decodeRequest(const ByteVector& payload, RemoveParamObject& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, RemoveParamObject& read) {
        read.id = scanner.readUInt32();
        return scanner.atEnd();
    });
}

bool decodeRequest(const ByteVector& payload, AddV3ParamIDs& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, AddV3ParamIDs& read) {
        read.objectId = scanner.readUInt8();
        read.prefix = scanner.readUInt8();
        read.kind = scanner.readUInt8();
        const uint8_t count = scanner.readUInt8();
        return readIds(scanner, count, read.ids);
    });
}

bool decodeRequest(const ByteVector& payload, WriteParams& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, WriteParams& read) {
        read.totalParams = scanner.readUInt16();
        read.secondHeader = scanner.readUInt16();
        read.flags = scanner.readUInt8();
        read.numParams = scanner.readUInt8();
        return readWriteData(scanner, read);
    });
}

bool decodeRequest(const ByteVector& payload, WriteParamsV2& request)
{
    return decodeWith(payload, request, [](ByteScanner& scanner, WriteParamsV2& read) {
        read.totalParams = scanner.readUInt16();
        read.flowControl = DataFlowControl(scanner.readUInt8());
        read.functionIndex = scanner.readUInt8();
        read.flags = scanner.readUInt8();
        read.numParams = scanner.readUInt8();
        if (read.flags & WriteNapiFields) {
            read.napiName = scanner.readUInt8();
            read.paramType = scanner.readUInt8();
        }
        if (read.flags & WriteUserFunction)
            read.userFuncID = scanner.readUInt8();
        if (read.flags & WriteGyroState)
            read.gyroState = GyroState(scanner.readUInt8());
        return readWriteData(scanner, read);
    });
}

ByteVector encodeReply(const ReadParamsReply& reply)
{
    ByteVector bytes{reply.count};
    if (reply.blobReply) {
        bytes.push_back(reply.blobStatus);
        appendUInt32(bytes, reply.blobId);
        appendUInt16(bytes, static_cast<uint16_t>(reply.blobData.size()));
        bytes.insert(bytes.end(), reply.blobData.begin(), reply.blobData.end());
        return bytes;
    }
    for (const ReadParamsReply::Entry& entry : reply.entries) {
        bytes.push_back(entry.status);
        appendUInt32(bytes, entry.id);
        appendUInt32(bytes, entry.value);
    }
    return bytes;
}

std::optional<ByteVector> encodeReply(const ReadParamsReplyV2& reply)
{
    return ReadResponseAdapter::encode(reply);
}

std::optional<ByteVector> encodeReply(const QvkReadRegistersResponse& reply)
{
    return ReadResponseAdapter::encode(reply);
}

ByteVector encodeReply(const QvkWriteRegistersResponse& reply)
{
    return {static_cast<uint8_t>(reply.processed), reply.statusCode};
}

ByteVector encodeReply(const ParameterSearchReply& reply)
{
    ByteVector bytes{static_cast<uint8_t>(reply.parameters.size()), static_cast<uint8_t>(reply.moreToCome ? 1 : 0)};
    for (const ParameterSearchReply::Entry& entry : reply.parameters) {
        appendUInt32(bytes, entry.index);
        appendUInt32(bytes, entry.value);
    }
    return bytes;
}

ByteVector encodeReply(const WriteParamsReply& reply)
{
    return {reply.processed, reply.statusCode};
}

ByteVector encodeCentralDirectory(const Blobs::CentralDirectory& directory)
{
    ByteVector bytes;
    bytes.reserve(Blobs::CentralDirectory::EntrySize
                  * (directory.idObjects.size() + directory.valueObjects.size() + directory.blobs.size() + 1));
    for (const Blobs::IdObject& object : directory.idObjects) {
        const uint32_t code = object.kind == Blobs::IdObject::PerFunction ? IdObjectKind2 : IdObjectKind1;
        putEntry(bytes, code | (uint32_t(object.napi.name) & 0xFF) << 8 | object.napi.version);
    }
    for (const Blobs::ValueObject& value : directory.valueObjects)
        putEntry(bytes, ValueObjectCode | (uint32_t(value.napiName) & 0xFF) << 8 | value.function);
    putEntry(bytes, VersionCode | uint32_t(directory.versionMajor) << 8 | directory.versionMinor);
    for (uint32_t blob : directory.blobs)
        putEntry(bytes, blob);
    return bytes;
}

} // namespace KivoComms
