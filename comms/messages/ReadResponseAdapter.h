#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "sqlext/ReadResponse.h"

#include <optional>

// The payload of the bulk-read replies (ReadParamsReplyV2, 0x56, and
// QvkReadRegistersResponse, 0x61) is the SQL extension's read-response
// format (sqlext/ReadResponseCodec.h); replies decode it through the
// process-wide SQL engine (KivoSqlite::decodeReadResponse, one decode at a
// time) and take its four lists as the chair link's records:
//   ReadResponse::Scalar           -> ScalarParameter (key -> id, value)
//   ReadResponse::Blob             -> BlobParameter (key -> id, data)
//   ReadResponse::FailedObject     -> FailedObject (status, key)
//   ReadResponse::FailedNapiGroup  -> FailedNapiGroup (status, napi -> napiName, prefix)
// Order is kept. encode is the inverse, for whoever answers a bulk read (the
// simulated chair), through the same codec.
// Reentrant; decode serialises on the SQL engine.
namespace KivoComms::ReadResponseAdapter {

BulkReadLists toLists(const ReadResponse& response);
ReadResponse fromLists(const BulkReadLists& lists);

// Decodes a bulk-read payload into lists. False when the payload does not
// decode; lists is then left empty.
[[nodiscard]] bool decode(const ByteVector& payload, BulkReadLists& lists);

// The bulk-read payload of the lists: scalars, blobs, failed objects, failed
// NAPI groups. Nothing when a blob is longer than 65535 bytes.
std::optional<ByteVector> encode(const BulkReadLists& lists);

} // namespace KivoComms::ReadResponseAdapter
