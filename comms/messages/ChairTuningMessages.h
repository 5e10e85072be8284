#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <QMetaType>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

// The chair-tuning requests: one command template (announce capability,
// start, stop) and one data template (the procedure's status), each over the
// tuning type. Every instance is a request kind of its own with the head of
// its template; all tuning messages live in this one place.
//
// Requests: tuning type, command (or data id), then the request's extra
// bytes. Every joystick-shaping request, its status request included,
// carries exactly one: the joystick's shaping prefix; the others carry none.
// Responses: the same two head bytes, which must be the instance's own (else
// status 3), then the data:
//   Start               none: Started; 2 bytes: the second; otherwise the
//                       first, accepted only as the one byte; it must be 0
//                       or 1 (else CannotStart stays)
//   Stop                exactly 1 byte, not kept
//   AnnounceCapability  1 or more bytes, the last is the capability (0-2)
//   Status, gyro        25 bytes: 0 state (0-5 or 255), 1-4 turn demand per
//                       dps, 5-8 / 9-12 rotational offset X / Y, 13-16
//                       current dps, 17-20 current turn demand, 21-24 time
//                       remaining (all unsigned)
//   Status, sip and puff        5 bytes: 0-3 Q15.16 pressure (truncated
//                               toward zero), 4 state
//   Status, joystick shaping    9 bytes: 0 the echoed prefix, 1-4 X and 5-8
//                               Y as Q15.16
//   Status, ALC                 12 bytes: 0 M1 status, 1 M2 status (each 0-3
//                               or 255), 2 M1 progress, 3 M2 progress, 4-7 /
//                               8-11 M1 / M2 estimated resistance
// Data that break their rule give status 3; the record keeps its defaults
// but for the fields taken before (a bad M2 status keeps the M1 status).
// Plain data; owned by one thread at a time.

namespace KivoComms::ChairTuning {

enum TuningType : int {
    LoadCompensation = 0,
    GyroTuning = 1,
    SipAndPuff = 2,
    JoystickShaping = 3,
};

enum Command : int {
    AnnounceCapability = 0,
    Start = 1,
    Stop = 2,
};

enum DataId : int {
    Status = 0,
};

enum StartResult : int32_t {
    Started = 0,
    CannotStart = 1,
};

enum Capability : int32_t {
    SupportedEnabled = 0,
    SupportedDisabled = 1,
    Disabled = 2,
};

enum GyroCalibrationState : int32_t {
    NotInCalibrationMode = 0,
    WaitingForUserInput = 1,
    Accelerating = 2,
    CollectingData = 3,
    Decelerating = 4,
    CalibrationFinished = 5,
    Error = 255,
};

enum ALCMotorStatus : int32_t {
    Finished = 0,
    NotEnoughSpeed = 1,
    NotEnoughMotor = 2,
    TooMuchMotor = 3,
    InProgress = 255,
};

// The texts of the enumerations ("GyroTuning", "Start", "CannotStart", ...);
// a value without a name gives the empty text.
const char* tuningTypeName(int value);
const char* commandName(int value);
const char* dataIdName(int value);
const char* startResultName(int value);
const char* capabilityName(int value);
const char* gyroCalibrationStateName(int value);
const char* alcMotorStatusName(int value);

// Status records; value types, equal when every field is equal.
struct GyroTuningStatusData
{
    int32_t state = CalibrationFinished;
    uint32_t rotationalOffsetX = 0;
    uint32_t rotationalOffsetY = 0;
    uint32_t currentTurnDemand = 0;
    uint32_t turnDemandPerDps = 0;
    uint32_t timeRemaining = 0;
    uint32_t currentDps = 0;
};

struct SipAndPuffStatusData
{
    int32_t pressurePercentage = 10;
    uint8_t state = 0;
};

struct JoystickShapingStatusData
{
    double joystickX = 0.0;
    double joystickY = 0.0;
    // The shaping prefix of the joystick the chair reports on.
    uint8_t prefix = 0;
};

// The resistances are raw Q15.16 words.
struct ALCTuningStatusData
{
    int32_t m1Status = Finished;
    int32_t m2Status = Finished;
    uint32_t m1EstimatedResistance = 0;
    uint32_t m2EstimatedResistance = 0;
    uint8_t m1Progress = 0;
    uint8_t m2Progress = 0;
};

bool operator==(const GyroTuningStatusData& a, const GyroTuningStatusData& b);
bool operator==(const SipAndPuffStatusData& a, const SipAndPuffStatusData& b);
bool operator==(const JoystickShapingStatusData& a, const JoystickShapingStatusData& b);
bool operator==(const ALCTuningStatusData& a, const ALCTuningStatusData& b);

// Data decoders: the bytes after the two head bytes. False when the data
// break their rule; out then keeps what was taken before (see above).
[[nodiscard]] bool decodeStartResponse(const ByteVector& body, int32_t& result);
[[nodiscard]] bool decodeStopResponse(const ByteVector& body);
[[nodiscard]] bool decodeAnnounceCapabilityResponse(const ByteVector& body, int32_t& capability);
[[nodiscard]] bool decodeGyroTuningStatus(const ByteVector& body, GyroTuningStatusData& status);
[[nodiscard]] bool decodeSipAndPuffStatus(const ByteVector& body, SipAndPuffStatusData& status);
[[nodiscard]] bool decodeJoystickShapingStatus(const ByteVector& body, JoystickShapingStatusData& status);
[[nodiscard]] bool decodeALCTuningStatus(const ByteVector& body, ALCTuningStatusData& status);

// What a response carries after its head, per command and per tuning type.
template <Command Cmd>
struct CommandResult
{
};

template <>
struct CommandResult<Start>
{
    int32_t result = CannotStart;
};

template <>
struct CommandResult<AnnounceCapability>
{
    int32_t capability = Disabled;
};

template <TuningType Tuning>
struct StatusRecord;

template <>
struct StatusRecord<LoadCompensation>
{
    ALCTuningStatusData data;
};

template <>
struct StatusRecord<GyroTuning>
{
    GyroTuningStatusData data;
};

template <>
struct StatusRecord<SipAndPuff>
{
    SipAndPuffStatusData data;
};

template <>
struct StatusRecord<JoystickShaping>
{
    JoystickShapingStatusData data;
};

// Value texts of the responses; no record gives the empty text. The status
// texts of sip and puff and of joystick shaping are always empty (their
// records are not printed), as is the Stop response's.
std::string startResponseToString(const CommandResult<Start>* result);
std::string emptyText();
std::string announceCapabilityResponseToString(const CommandResult<AnnounceCapability>* result);
std::string gyroTuningStatusToString(const GyroTuningStatusData* status);
std::string sipAndPuffStatusToString(const SipAndPuffStatusData* status);
std::string joystickShapingStatusToString(const JoystickShapingStatusData* status);
std::string alcTuningStatusToString(const ALCTuningStatusData* status);
// "CommandResponse[GyroTuning;Start] " or "DataResponse[SipAndPuff;Status] ".
std::string commandResponseHead(int tuningType, int command);
std::string dataResponseHead(int tuningType, int dataId);

// Reply 0x3A of one command instance: result (Start), capability
// (AnnounceCapability) or nothing (Stop).
template <TuningType Tuning, Command Cmd>
struct CommandResponse : RecvType, CommandResult<Cmd>
{
    static constexpr uint8_t Type = 0x3A;

    // The reply's log text, the general status case left to the caller.
    static std::string toString(const CommandResponse* response)
    {
        std::string text = commandResponseHead(Tuning, Cmd);
        if constexpr (Cmd == Start)
            return text + startResponseToString(response);
        else if constexpr (Cmd == AnnounceCapability)
            return text + announceCapabilityResponseToString(response);
        else
            return text + emptyText();
    }
};

// Reply 0x3C of one data instance: the status record of its tuning type, in data.
template <TuningType Tuning, DataId Item>
struct DataResponse : RecvType, StatusRecord<Tuning>
{
    static constexpr uint8_t Type = 0x3C;

    static std::string toString(const DataResponse* response)
    {
        const auto* status = response ? &response->data : nullptr;
        std::string text = dataResponseHead(Tuning, Item);
        if constexpr (Tuning == GyroTuning)
            return text + gyroTuningStatusToString(status);
        else if constexpr (Tuning == SipAndPuff)
            return text + sipAndPuffStatusToString(status);
        else if constexpr (Tuning == JoystickShaping)
            return text + joystickShapingStatusToString(status);
        else
            return text + alcTuningStatusToString(status);
    }
};

// The test a reply passes before its value is read: present, decoded, no
// general status record attached.
template <typename Reply>
bool replyOk(const std::unique_ptr<Reply>& reply)
{
    return isReplyOk(reply);
}

template <typename Reply>
std::string replyToString(const Reply& reply)
{
    return Reply::toString(&reply);
}

// The status records as Qt meta-types under their full names; any thread, once is enough.
void registerStatusMetaTypes();

// Request 0x39; data holds the extra bytes (joystick shaping: the prefix).
template <TuningType Tuning, Command Cmd>
struct CommandRequest : RequestKind<0x39, CommandResponse<Tuning, Cmd>>
{
    static constexpr TuningType tuningType = Tuning;
    static constexpr Command command = Cmd;

    ByteVector data;

    CommandRequest() = default;
    explicit CommandRequest(ByteVector bytes)
        : data(std::move(bytes))
    {
    }
};

// Request 0x3B; data as for CommandRequest.
template <TuningType Tuning, DataId Item>
struct DataRequest : RequestKind<0x3B, DataResponse<Tuning, Item>>
{
    static constexpr TuningType tuningType = Tuning;
    static constexpr DataId dataItem = Item;

    ByteVector data;

    DataRequest() = default;
    explicit DataRequest(ByteVector bytes)
        : data(std::move(bytes))
    {
    }
};

// The extra bytes of a joystick-shaping request.
inline ByteVector shapingPrefixBytes(uint8_t prefix)
{
    return ByteVector{prefix};
}

// The instances the tuning procedures use: every tuning type with every
// command except load compensation with Stop, and every tuning type with
// Status. The codecs exist for these instances only.
using CommandRequestKinds = std::tuple<
    CommandRequest<LoadCompensation, AnnounceCapability>, CommandRequest<LoadCompensation, Start>,
    CommandRequest<GyroTuning, AnnounceCapability>, CommandRequest<GyroTuning, Start>, CommandRequest<GyroTuning, Stop>,
    CommandRequest<SipAndPuff, AnnounceCapability>, CommandRequest<SipAndPuff, Start>, CommandRequest<SipAndPuff, Stop>,
    CommandRequest<JoystickShaping, AnnounceCapability>, CommandRequest<JoystickShaping, Start>,
    CommandRequest<JoystickShaping, Stop>>;
using DataRequestKinds = std::tuple<DataRequest<LoadCompensation, Status>, DataRequest<GyroTuning, Status>,
                                    DataRequest<SipAndPuff, Status>, DataRequest<JoystickShaping, Status>>;

template <TuningType Tuning, Command Cmd>
ByteVector encodePayload(const CommandRequest<Tuning, Cmd>& request);
template <TuningType Tuning, DataId Item>
ByteVector encodePayload(const DataRequest<Tuning, Item>& request);

template <TuningType Tuning, Command Cmd>
std::unique_ptr<CommandResponse<Tuning, Cmd>> decodeReply(const ByteVector& payload,
                                                          const CommandRequest<Tuning, Cmd>& request);
template <TuningType Tuning, DataId Item>
std::unique_ptr<DataResponse<Tuning, Item>> decodeReply(const ByteVector& payload,
                                                        const DataRequest<Tuning, Item>& request);

} // namespace KivoComms::ChairTuning

Q_DECLARE_METATYPE(KivoComms::ChairTuning::GyroTuningStatusData)
Q_DECLARE_METATYPE(KivoComms::ChairTuning::SipAndPuffStatusData)
Q_DECLARE_METATYPE(KivoComms::ChairTuning::JoystickShapingStatusData)
Q_DECLARE_METATYPE(KivoComms::ChairTuning::ALCTuningStatusData)
