// Log texts of the parameter store messages.
#include "comms/messages/ParameterStoreMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms {

namespace {

using PayloadText::number;

// The blobs whose bytes are texts (names and descriptions) and so are shown.
bool isTextBlob(uint32_t index)
{
    return index == 0x800001 || index == 0x800004 || index == 0x800007;
}

uint32_t prefixOf(uint32_t id)
{
    return id >> 24;
}

uint32_t indexOf(uint32_t id)
{
    return id & 0xFFFFFF;
}

template <typename Reply>
std::string bulkReadText(const char* name, const Reply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << name << "\nScalar parameters:\n";
    for (const ScalarParameter& scalar : reply->scalars)
        out << " prefix:" << prefixOf(scalar.id) << " index:" << indexOf(scalar.id)
            << " value:" << int32_t(scalar.value) << "\n";
    out << "Blob parameters:\n";
    for (const BlobParameter& blob : reply->blobs)
        out << " prefix:" << prefixOf(blob.id) << " index:" << indexOf(blob.id) << " length:" << blob.data.size()
            << "\n";
    out << "Failed parameters:\n";
    for (const FailedObject& failed : reply->failedObjects)
        out << " status:" << number(failed.status) << " prefix:" << prefixOf(failed.key)
            << " index:" << indexOf(failed.key) << "\n";
    out << "Failed napi param group values:\n";
    for (const FailedNapiGroup& failed : reply->failedNapiGroups)
        out << " status:" << number(failed.status) << " napi name:" << number(failed.napiName)
            << " napi prefix:" << number(failed.prefix) << "\n";
    return out.str();
}

} // namespace

std::string ReadParamsReply::toString(const ReadParamsReply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "ReadParamsReply:";
    if (reply->blobReply) {
        const uint32_t index = indexOf(reply->blobId);
        out << "\nBlobValue: status:" << number(reply->blobStatus) << " prefix:" << prefixOf(reply->blobId)
            << " index:" << index << " length:" << reply->blobLength;
        // Escaped: the bytes come from the chair and end up in a log line.
        if (isTextBlob(index))
            out << " str:" << PayloadText::escaped(reply->blobData);
        return out.str();
    }
    for (const Entry& entry : reply->entries)
        out << "\nParamValue: status:" << number(entry.status) << " prefix:" << prefixOf(entry.id)
            << " index:" << indexOf(entry.id) << " value:" << int32_t(entry.value);
    return out.str();
}

std::string ReadParamsReplyV2::toString(const ReadParamsReplyV2* reply)
{
    return bulkReadText("ReadParamsReplyV2:", reply);
}

std::string QvkReadRegistersResponse::toString(const QvkReadRegistersResponse* reply)
{
    return bulkReadText("QvkReadRegistersResponse:", reply);
}

std::string QvkWriteRegistersResponse::toString(const QvkWriteRegistersResponse* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "QvkWriteRegistersResponse: num of params processed: " << reply->processed << " statusCode "
        << number(reply->statusCode) << "\n";
    return out.str();
}

std::string WriteParamsReply::toString(const WriteParamsReply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "WriteParamsReply:\nNum Params processed: " << number(reply->processed)
        << ", Status code: " << number(reply->statusCode);
    return out.str();
}

std::string ParameterSearchReply::toString(const ParameterSearchReply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "ParameterSearchReply:\nNumber of Parameters: " << reply->parameters.size()
        << "\nMoreToCome: " << reply->moreToCome << "\nParameters: ";
    for (const Entry& entry : reply->parameters)
        out << "\nIndex: " << entry.index << " Value: " << entry.value;
    return out.str();
}

std::string ParameterSearchStart::toString(const ParameterSearchStart* request)
{
    if (!request)
        return {};
    PayloadText::Stream out;
    out << "ParameterSearchStart: name: " << number(request->napiName) << "version: " << number(request->napiVersion)
        << "function: " << number(request->function);
    return out.str();
}

std::string WriteParamsV2::toString(const WriteParamsV2* request)
{
    if (!request)
        return {};
    const uint8_t flags = request->flags;
    PayloadText::Stream out;
    out << "WriteParamsV2\n";
    if (flags & WriteFirstPacket)
        out << "START";
    else if (flags & WriteLastPacket)
        out << "STOP";
    out << "totalParams: " << request->totalParams << " flags: " << number(flags)
        << " numParams: " << number(request->numParams) << " flowControl: " << int32_t(request->flowControl)
        << " functionIndex: " << number(request->functionIndex);
    if (flags & WriteNapiFields)
        out << " napiName: " << number(request->napiName) << " paramType: " << number(request->paramType);
    if (flags & WriteUserFunction)
        out << " userFuncID: " << number(request->userFuncID);
    if (flags & WriteGyroState)
        out << " gyroState: " << int32_t(request->gyroState);
    if (flags & WriteBlob) {
        out << " blobID: " << request->blobID;
    } else {
        out << " scalars:";
        for (const ScalarParameter& pair : request->params)
            out << " " << pair.id << "," << pair.value << "|";
    }
    return out.str();
}

} // namespace KivoComms
