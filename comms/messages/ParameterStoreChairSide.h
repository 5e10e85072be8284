#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/CentralDirectory.h"

#include <optional>

// The chair's side of the parameter store messages (layouts in
// ParameterStoreMessages.h).
//   ReadParams          flags, count (at most 15), exactly count ids; flag 1:
//                       exactly one id
//   ReadParamsV2        the NAPI groups (00 name function) first, then ids:
//                       a group is told from an id by its 0x00 lead byte; what
//                       follows the groups must be whole ids
//   QvkReadRegistersRequest   whole ids only
//   QvkWriteRegistersRequest  items of a kind byte (01 blob: id, length,
//                       data; 00 scalar: id, value), blobs before scalars,
//                       the last a scalar item (finalId, 1)
//   ParameterSearchStart  exactly 3 bytes
//   AddParamID, RemoveParamObject  exactly 4 bytes
//   AddV3ParamIDs       object id, prefix, kind, count n, exactly n ids
//   WriteParams, WriteParamsV2  the head (and the optional V2 fields its flags
//                       name), then one blob whose length field must match the
//                       bytes that follow, or exactly numParams pairs (at most 15)
//   ReadParamsReply     count, then the blob entry (status, id, length, data)
//                       or count scalar entries (status, id, value)
//   ReadParamsReplyV2   the read-response payload of the lists (none for a
//                       blob over 65535 bytes)
//   QvkReadRegistersResponse  as ReadParamsReplyV2
//   QvkWriteRegistersResponse  processed (low 8 bits), status code
//   ParameterSearchReply  count, more-to-come bit, then index and value pairs
//   WriteParamsReply    processed, status code
//   central directory   6-byte entries: W little-endian and two zero bytes;
//                       ID objects, value objects, the version, then the blobs
// A decoder returns false for a payload a chair refuses. Free functions,
// reentrant.
namespace KivoComms {

[[nodiscard]] bool decodeRequest(const ByteVector& payload, ReadParams& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, ReadParamsV2& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, QvkReadRegistersRequest& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, QvkWriteRegistersRequest& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, ParameterSearchStart& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, AddParamID& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, RemoveParamObject& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, AddV3ParamIDs& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, WriteParams& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, WriteParamsV2& request);

ByteVector encodeReply(const ReadParamsReply& reply);
std::optional<ByteVector> encodeReply(const ReadParamsReplyV2& reply);
std::optional<ByteVector> encodeReply(const QvkReadRegistersResponse& reply);
ByteVector encodeReply(const QvkWriteRegistersResponse& reply);
ByteVector encodeReply(const ParameterSearchReply& reply);
ByteVector encodeReply(const WriteParamsReply& reply);

ByteVector encodeCentralDirectory(const Blobs::CentralDirectory& directory);

} // namespace KivoComms
