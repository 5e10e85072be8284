/*
 * Translates bulk-read payloads to and from the chair link's record lists, with the SQL
 * extension's ReadResponse as the step between. Decoding passes the bytes to the engine and its
 * result to toLists(); encoding runs fromLists() first and then the codec. The conversions copy
 * entry by entry and hold no state of their own.
 */
#include "comms/messages/ReadResponseAdapter.h"

#include "sqlext/KivoSqlite.h"
#include "sqlext/ReadResponseCodec.h"

namespace KivoComms::ReadResponseAdapter {

namespace {

// Copies the bytes, so the result does not depend on the vector's lifetime. The size has to fit an
// int.
QByteArray toQByteArray(const ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

} // namespace

BulkReadLists toLists(const ReadResponse& response)
{
    BulkReadLists lists;
    lists.scalars.reserve(response.scalars.size());
    for (const ReadResponse::Scalar& scalar : response.scalars)
        lists.scalars.push_back({scalar.key, scalar.value});
    lists.blobs.reserve(response.blobs.size());
    for (const ReadResponse::Blob& blob : response.blobs)
        lists.blobs.push_back({blob.key, ByteVector(blob.data.begin(), blob.data.end())});
    lists.failedObjects.reserve(response.failedObjects.size());
    for (const ReadResponse::FailedObject& failed : response.failedObjects)
        lists.failedObjects.push_back({failed.status, failed.key});
    lists.failedNapiGroups.reserve(response.failedNapiGroups.size());
    // The record is filled by position, so status, napi and prefix must stay in the order in which
    // the target declares its fields.
    for (const ReadResponse::FailedNapiGroup& failed : response.failedNapiGroups)
        lists.failedNapiGroups.push_back({failed.status, failed.napi, failed.prefix});
    return lists;
}

ReadResponse fromLists(const BulkReadLists& lists)
{
    ReadResponse response;
    for (const ScalarParameter& scalar : lists.scalars)
        response.scalars.push_back({scalar.id, scalar.value});
    for (const BlobParameter& blob : lists.blobs)
        response.blobs.push_back({blob.id, toQByteArray(blob.data)});
    for (const FailedObject& failed : lists.failedObjects)
        response.failedObjects.push_back({failed.status, failed.key});
    for (const FailedNapiGroup& failed : lists.failedNapiGroups)
        response.failedNapiGroups.push_back({failed.status, failed.napiName, failed.prefix});
    return response;
}

bool decode(const ByteVector& payload, BulkReadLists& lists)
{
    const ReadResponse response = KivoSqlite::instance().decodeReadResponse(toQByteArray(payload));
    if (response.error) {
        // Replaces what the caller passed in, so entries of an earlier decode do not survive a
        // failed one.
        lists = BulkReadLists();
        return false;
    }
    lists = toLists(response);
    return true;
}

std::optional<ByteVector> encode(const BulkReadLists& lists)
{
    const KivoSql::CodecResult<QByteArray> result = KivoSql::ReadResponseCodec::encode(fromLists(lists));
    // A refusal by the codec becomes an empty optional; the reason is not passed on.
    if (!result.ok())
        return std::nullopt;
    return ByteVector(result.value.begin(), result.value.end());
}

} // namespace KivoComms::ReadResponseAdapter
