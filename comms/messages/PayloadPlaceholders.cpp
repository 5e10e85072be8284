// Payload codecs not written yet. The encoders here send no payload bytes and
// the decoders mark every payload unusable (decode status 3), so a reply that
// nothing has decoded never passes isReplyOk and no caller reads fields that
// were never filled. As the codec of a message family is written, its
// functions move out of this file into the family's own source.

#include "comms/messages/Messages.h"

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

// Handshake, node list and heartbeat.
ByteVector encodePayload(const ToolVersion&) { return {}; }
ByteVector encodePayload(const RequestModeSwitch&) { return {}; }
std::unique_ptr<InterfaceVersion> decodeReply(const ByteVector&, const ToolVersion&) { return notDecoded<InterfaceVersion>(); }
std::unique_ptr<ReplyNodeId> decodeReply(const ByteVector&, const RequestNodeId&) { return notDecoded<ReplyNodeId>(); }
std::unique_ptr<HeartbeatReply> decodeReply(const ByteVector&, const Heartbeat&) { return notDecoded<HeartbeatReply>(); }

// Version information.
ByteVector encodePayload(const RequestVersionInfo&) { return {}; }
std::unique_ptr<ReplyVersionInfo> decodeReply(const ByteVector&, const RequestVersionInfo&) { return notDecoded<ReplyVersionInfo>(); }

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

// Firmware upgrade.
ByteVector encodePayload(const FUGWriteEnable&) { return {}; }
ByteVector encodePayload(const FUGWriteMemory&) { return {}; }
ByteVector encodePayload(const FUGWriteComplete&) { return {}; }
ByteVector encodePayload(const FUGTimeStamp&) { return {}; }
std::unique_ptr<FUGWriteEnableReply> decodeReply(const ByteVector&, const FUGWriteEnable&) { return notDecoded<FUGWriteEnableReply>(); }
std::unique_ptr<FUGWriteMemoryReply> decodeReply(const ByteVector&, const FUGWriteMemory&) { return notDecoded<FUGWriteMemoryReply>(); }
std::unique_ptr<FUGWriteCompleteReply> decodeReply(const ByteVector&, const FUGWriteComplete&) { return notDecoded<FUGWriteCompleteReply>(); }

// Logs and statistics.
ByteVector encodePayload(const ELUploadRequest&) { return {}; }
ByteVector encodePayload(const ELClearLog&) { return {}; }
ByteVector encodePayload(const StatsRecorderRequestValues&) { return {}; }
ByteVector encodePayload(const StatsRecorderRequestReset&) { return {}; }
std::unique_ptr<ESUpload> decodeReply(const ByteVector&, const ESUploadRequest&) { return notDecoded<ESUpload>(); }
std::unique_ptr<ELUpload> decodeReply(const ByteVector&, const ELUploadRequest&) { return notDecoded<ELUpload>(); }
std::unique_ptr<StatsRecorderReplyValues> decodeReply(const ByteVector&, const StatsRecorderRequestValues&) { return notDecoded<StatsRecorderReplyValues>(); }
std::unique_ptr<StatsRecorderReplyReset> decodeReply(const ByteVector&, const StatsRecorderRequestReset&) { return notDecoded<StatsRecorderReplyReset>(); }

// Chair configurations.
ByteVector encodePayload(const RequestChairConfigName&) { return {}; }
ByteVector encodePayload(const RestoreChairConfig&) { return {}; }
ByteVector encodePayload(const StoreChairConfig&) { return {}; }
ByteVector encodePayload(const DeleteChairConfig&) { return {}; }
std::unique_ptr<ReplyValidChairConfigs> decodeReply(const ByteVector&, const RequestValidChairConfigs&) { return notDecoded<ReplyValidChairConfigs>(); }
std::unique_ptr<ReplyChairConfigName> decodeReply(const ByteVector&, const RequestChairConfigName&) { return notDecoded<ReplyChairConfigName>(); }
std::unique_ptr<ReplyChairConfigCopyStatus> decodeReply(const ByteVector&, const RequestChairConfigCopyStatus&) { return notDecoded<ReplyChairConfigCopyStatus>(); }

// Friendly name, clock, user functions, benchmark.
ByteVector encodePayload(const SetFriendlyName&) { return {}; }
ByteVector encodePayload(const WriteTime&) { return {}; }
ByteVector encodePayload(const RequestUserFunctionStatus&) { return {}; }
ByteVector encodePayload(const BenchmarkRequest&) { return {}; }
std::unique_ptr<ReadTimeReply> decodeReply(const ByteVector&, const ReadTime&) { return notDecoded<ReadTimeReply>(); }
std::unique_ptr<ReplyUserFunctionStatus> decodeReply(const ByteVector&, const RequestUserFunctionStatus&) { return notDecoded<ReplyUserFunctionStatus>(); }
std::unique_ptr<BenchmarkResponse> decodeReply(const ByteVector&, const BenchmarkRequest&) { return notDecoded<BenchmarkResponse>(); }

// Live diagnostics.
ByteVector encodePayload(const LDStartSession&) { return {}; }
std::unique_ptr<LDReplyStreams> decodeReply(const ByteVector&, const LDRequestStreams&) { return notDecoded<LDReplyStreams>(); }

// Access certificate.
std::unique_ptr<ReadAccessCertificateReply> decodeReply(const ByteVector&, const ReadAccessCertificate&) { return notDecoded<ReadAccessCertificateReply>(); }

} // namespace KivoComms

// Chair tuning: defined for the instances in use only.
namespace KivoComms::ChairTuning {

template <TuningType Tuning, Command Cmd>
ByteVector encodePayload(const CommandRequest<Tuning, Cmd>&)
{
    return {};
}

template <TuningType Tuning, Data Item>
ByteVector encodePayload(const DataRequest<Tuning, Item>&)
{
    return {};
}

template <TuningType Tuning, Command Cmd>
std::unique_ptr<CommandResponse<Tuning, Cmd>> decodeReply(const ByteVector&, const CommandRequest<Tuning, Cmd>&)
{
    return notDecoded<CommandResponse<Tuning, Cmd>>();
}

template <TuningType Tuning, Data Item>
std::unique_ptr<DataResponse<Tuning, Item>> decodeReply(const ByteVector&, const DataRequest<Tuning, Item>&)
{
    return notDecoded<DataResponse<Tuning, Item>>();
}

template ByteVector encodePayload(const CommandRequest<LoadCompensation, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<LoadCompensation, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<LoadCompensation, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<LoadCompensation, Start>&);
template std::unique_ptr<CommandResponse<LoadCompensation, Start>> decodeReply(const ByteVector&, const CommandRequest<LoadCompensation, Start>&);
template ByteVector encodePayload(const CommandRequest<GyroTuning, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<GyroTuning, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<GyroTuning, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<GyroTuning, Start>&);
template std::unique_ptr<CommandResponse<GyroTuning, Start>> decodeReply(const ByteVector&, const CommandRequest<GyroTuning, Start>&);
template ByteVector encodePayload(const CommandRequest<GyroTuning, Stop>&);
template std::unique_ptr<CommandResponse<GyroTuning, Stop>> decodeReply(const ByteVector&, const CommandRequest<GyroTuning, Stop>&);
template ByteVector encodePayload(const CommandRequest<SipAndPuff, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<SipAndPuff, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<SipAndPuff, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<SipAndPuff, Start>&);
template std::unique_ptr<CommandResponse<SipAndPuff, Start>> decodeReply(const ByteVector&, const CommandRequest<SipAndPuff, Start>&);
template ByteVector encodePayload(const CommandRequest<SipAndPuff, Stop>&);
template std::unique_ptr<CommandResponse<SipAndPuff, Stop>> decodeReply(const ByteVector&, const CommandRequest<SipAndPuff, Stop>&);
template ByteVector encodePayload(const CommandRequest<JoystickShaping, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<JoystickShaping, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<JoystickShaping, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<JoystickShaping, Start>&);
template std::unique_ptr<CommandResponse<JoystickShaping, Start>> decodeReply(const ByteVector&, const CommandRequest<JoystickShaping, Start>&);
template ByteVector encodePayload(const CommandRequest<JoystickShaping, Stop>&);
template std::unique_ptr<CommandResponse<JoystickShaping, Stop>> decodeReply(const ByteVector&, const CommandRequest<JoystickShaping, Stop>&);
template ByteVector encodePayload(const DataRequest<LoadCompensation, Status>&);
template std::unique_ptr<DataResponse<LoadCompensation, Status>> decodeReply(const ByteVector&, const DataRequest<LoadCompensation, Status>&);
template ByteVector encodePayload(const DataRequest<GyroTuning, Status>&);
template std::unique_ptr<DataResponse<GyroTuning, Status>> decodeReply(const ByteVector&, const DataRequest<GyroTuning, Status>&);
template ByteVector encodePayload(const DataRequest<SipAndPuff, Status>&);
template std::unique_ptr<DataResponse<SipAndPuff, Status>> decodeReply(const ByteVector&, const DataRequest<SipAndPuff, Status>&);
template ByteVector encodePayload(const DataRequest<JoystickShaping, Status>&);
template std::unique_ptr<DataResponse<JoystickShaping, Status>> decodeReply(const ByteVector&, const DataRequest<JoystickShaping, Status>&);

} // namespace KivoComms::ChairTuning
