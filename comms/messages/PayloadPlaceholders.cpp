// Payload codecs not written yet. The encoders here send no payload bytes and
// the decoders mark every payload unusable (decode status 3), so a reply that
// nothing has decoded never passes isReplyOk and no caller reads fields that
// were never filled. As the codec of a message family is written, its
// functions move out of this file into the family's own source.

#include "comms/messages/ParameterStoreMessages.h"

namespace KivoComms {

namespace {

template <typename Reply>
std::unique_ptr<Reply> notDecoded()
{
    auto reply = std::make_unique<Reply>();
    reply->status = RecvType::PayloadUnusable;
    return reply;
}

} // namespace

// Parameter store.
ByteVector encodePayload(const ReadParams&) { return {}; }
ByteVector encodePayload(const ReadParamsV2&) { return {}; }
ByteVector encodePayload(const QvkReadRegistersRequest&) { return {}; }
ByteVector encodePayload(const QvkWriteRegistersRequest&) { return {}; }
ByteVector encodePayload(const ParameterSearchStart&) { return {}; }
ByteVector encodePayload(const AddParamID&) { return {}; }
ByteVector encodePayload(const RemoveParamObject&) { return {}; }
ByteVector encodePayload(const AddV3ParamIDs&) { return {}; }
ByteVector encodePayload(const WriteParams&) { return {}; }
ByteVector encodePayload(const WriteParamsV2&) { return {}; }
std::unique_ptr<ReadParamsReply> decodeReply(const ByteVector&, const ReadParams&) { return notDecoded<ReadParamsReply>(); }
std::unique_ptr<ReadParamsReplyV2> decodeReply(const ByteVector&, const ReadParamsV2&) { return notDecoded<ReadParamsReplyV2>(); }
std::unique_ptr<QvkReadRegistersResponse> decodeReply(const ByteVector&, const QvkReadRegistersRequest&) { return notDecoded<QvkReadRegistersResponse>(); }
std::unique_ptr<QvkWriteRegistersResponse> decodeReply(const ByteVector&, const QvkWriteRegistersRequest&) { return notDecoded<QvkWriteRegistersResponse>(); }
std::unique_ptr<ParameterSearchReply> decodeReply(const ByteVector&, const ParameterSearchStart&) { return notDecoded<ParameterSearchReply>(); }
std::unique_ptr<ParameterSearchReply> decodeReply(const ByteVector&, const ParameterSearchNext&) { return notDecoded<ParameterSearchReply>(); }
std::unique_ptr<WriteParamsReply> decodeReply(const ByteVector&, const WriteParams&) { return notDecoded<WriteParamsReply>(); }
std::unique_ptr<WriteParamsReply> decodeReply(const ByteVector&, const WriteParamsV2&) { return notDecoded<WriteParamsReply>(); }

} // namespace KivoComms
