/*
 * Compares replies field by field; the comparison of whole responses goes through std::vector's
 * ==, which uses the element operators here.
 */
#include "sqlext/ReadResponse.h"

bool operator==(const ReadResponse::Scalar& a, const ReadResponse::Scalar& b)
{
    return a.key == b.key && a.value == b.value;
}

bool operator==(const ReadResponse::Blob& a, const ReadResponse::Blob& b)
{
    return a.key == b.key && a.data == b.data;
}

bool operator==(const ReadResponse::FailedObject& a, const ReadResponse::FailedObject& b)
{
    return a.status == b.status && a.key == b.key;
}

bool operator==(const ReadResponse::FailedNapiGroup& a, const ReadResponse::FailedNapiGroup& b)
{
    return a.status == b.status && a.napi == b.napi && a.prefix == b.prefix;
}

// Order within each list matters, but how items of different lists were interleaved in a payload
// is not recorded.
bool operator==(const ReadResponse& a, const ReadResponse& b)
{
    return a.scalars == b.scalars && a.blobs == b.blobs && a.failedObjects == b.failedObjects
        && a.failedNapiGroups == b.failedNapiGroups && a.error == b.error;
}
